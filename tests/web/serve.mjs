// A small static file server for the web build: one folder on 127.0.0.1,
// with the types the browsers insist on (.wasm as application/wasm, or
// streaming compilation refuses it). No packages needed.
//
//   node tests/web/serve.mjs FOLDER [--port N]
// prints http://127.0.0.1:PORT/ on its first line and serves until stopped.
// The tests import serveFolder() instead.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The file a request path names inside root, or null when it would leave
// root (.. or an encoded slash trick) or cannot be decoded.
export function fileOfRequest(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  const inside = path.relative(root, file);
  if (inside.startsWith('..') || path.isAbsolute(inside)) return null;
  return file;
}

async function answer(root, request, response, headers) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' });
    response.end();
    return;
  }
  const file = fileOfRequest(root, request.url ?? '/');
  let stat = null;
  if (file !== null) {
    try {
      stat = await fs.stat(file);
    } catch {
      stat = null;
    }
  }
  if (stat === null || !stat.isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    response.end('not found\n');
    return;
  }
  response.writeHead(200, {
    'Content-Type': contentType(file),
    'Content-Length': stat.size,
    // Every run of the tests sees the site as it was just built.
    'Cache-Control': 'no-store',
    ...headers,
  });
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  const stream = createReadStream(file);
  stream.on('error', () => response.destroy());
  stream.pipe(response);
}

// Serves folder on 127.0.0.1 at port (0: a free one the system picks),
// each file with the extra headers given. Resolves to { url, port, close() }
// once it listens.
export async function serveFolder(folder, port = 0, headers = {}) {
  const root = path.resolve(folder);
  const stat = await fs.stat(root).catch(() => null);
  if (stat === null || !stat.isDirectory()) throw new Error(`serve: ${folder} is not a folder`);
  const server = createServer((request, response) => {
    answer(root, request, response, headers).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const actual = server.address().port;
  return {
    url: `http://127.0.0.1:${actual}/`,
    port: actual,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

async function main(argv) {
  const usage = 'usage: node serve.mjs FOLDER [--port N]';
  let folder = null;
  let port = 0;
  for (let i = 0; i < argv.length; ++i) {
    const word = argv[i];
    if (word === '--port' || word.startsWith('--port=')) {
      const value = word === '--port' ? argv[++i] : word.slice('--port='.length);
      if (value === undefined || !/^\d+$/.test(value) || Number(value) > 65535) {
        console.error(`serve: --port takes a number from 0 to 65535\n${usage}`);
        return 2;
      }
      port = Number(value);
    } else if (word === '--help' || word === '-h') {
      console.log(usage);
      return 0;
    } else if (folder === null && !word.startsWith('-')) {
      folder = word;
    } else {
      console.error(`serve: unexpected '${word}'\n${usage}`);
      return 2;
    }
  }
  if (folder === null) {
    console.error(usage);
    return 2;
  }
  let served;
  try {
    served = await serveFolder(folder, port);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    return 1;
  }
  console.log(served.url);
  const stop = () => served.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  return null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).then((code) => {
    if (code !== null) process.exit(code);
  });
}
