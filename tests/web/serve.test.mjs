// The tests' file server: the types browsers insist on, nothing outside
// its folder, and the command line the site's script starts it with.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './serve.mjs';

const SERVE = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.mjs');

let top;
let site;
let served;
before(async () => {
  top = mkdtempSync(path.join(os.tmpdir(), 'arena-serve-'));
  site = path.join(top, 'site');
  mkdirSync(path.join(site, 'sub'), { recursive: true });
  writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html>home');
  writeFileSync(path.join(site, 'arena.js'), 'var x;');
  writeFileSync(path.join(site, 'arena.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  writeFileSync(path.join(site, 'arena.data'), Buffer.from([1, 2, 3]));
  writeFileSync(path.join(site, 'sub', 'index.html'), 'sub home');
  // Beside the site, where no request may reach.
  writeFileSync(path.join(top, 'secret.txt'), 'secret');
  served = await serveFolder(site);
});
after(async () => {
  await served?.close();
  if (top) rmSync(top, { recursive: true, force: true });
});

// A raw GET of path as written (no normalising of "..", unlike fetch).
function get(port, requestPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: requestPath, method }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () =>
        resolve({ status: response.statusCode, type: response.headers['content-type'], body: Buffer.concat(parts) }),
      );
    });
    request.on('error', reject);
    request.end();
  });
}

test('serves each file with the type browsers need', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<!DOCTYPE html>home'],
    ['/sub/', 200, 'text/html; charset=utf-8', 'sub home'],
    ['/arena.js?v=1', 200, 'text/javascript; charset=utf-8', 'var x;'],
    ['/arena.wasm', 200, 'application/wasm', null],
    ['/arena.data', 200, 'application/octet-stream', null],
  ];
  for (const [where, status, type, body] of cases) {
    const answer = await get(served.port, where);
    assert.equal(answer.status, status, where);
    assert.equal(answer.type, type, where);
    if (body !== null) assert.equal(answer.body.toString(), body, where);
  }
  assert.equal((await get(served.port, '/arena.wasm')).body.length, 8);
});

test('answers 404 for what is missing or outside the folder, 405 for other methods', async () => {
  for (const where of ['/missing.js', '/sub', '/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/%00', '/%E0%A4%A']) {
    const answer = await get(served.port, where);
    assert.equal(answer.status, 404, where);
    assert.ok(!answer.body.toString().includes('secret'), where);
  }
  assert.equal((await get(served.port, '/', 'POST')).status, 405);
});

test('started from the command line it prints its address first and serves', async () => {
  const child = spawn(process.execPath, [SERVE, site, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const first = await new Promise((resolve, reject) => {
      let text = '';
      child.stdout.on('data', (part) => {
        text += part;
        if (text.includes('\n')) resolve(text.split('\n')[0]);
      });
      child.on('exit', (code) => reject(new Error(`serve.mjs ended with ${code}`)));
    });
    const match = /^http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(first);
    assert.ok(match, `first line: ${first}`);
    assert.equal((await get(Number(match[1]), '/arena.wasm')).type, 'application/wasm');
  } finally {
    child.kill('SIGTERM');
  }
  const refused = spawn(process.execPath, [SERVE, path.join(top, 'none')], { stdio: 'ignore' });
  assert.equal(await new Promise((resolve) => refused.on('exit', resolve)), 1);
});
