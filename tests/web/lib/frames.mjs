// Frames as the tests hold them: 640 x 480 RGB565 pixels, little-endian,
// row by row, in a Buffer (the native tool's file format). Comparing two,
// and saving both as PNG pictures when they differ.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

export const WIDTH = 640;
export const HEIGHT = 480;
export const FRAME_BYTES = WIDTH * HEIGHT * 2;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// An RGB PNG of a frame, each channel widened by repeating its top bits.
export function pngOfFrame(frame) {
  const rows = Buffer.alloc(HEIGHT * (1 + WIDTH * 3));
  for (let y = 0; y < HEIGHT; ++y) {
    const row = y * (1 + WIDTH * 3);
    rows[row] = 0;  // no filter
    for (let x = 0; x < WIDTH; ++x) {
      const p = frame.readUInt16LE((y * WIDTH + x) * 2);
      const r = (p >> 11) & 31;
      const g = (p >> 5) & 63;
      const b = p & 31;
      const at = row + 1 + x * 3;
      rows[at] = (r << 3) | (r >> 2);
      rows[at + 1] = (g << 2) | (g >> 4);
      rows[at + 2] = (b << 3) | (b >> 2);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(WIDTH, 0);
  header.writeUInt32BE(HEIGHT, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const hex = (p) => '0x' + p.toString(16).padStart(4, '0');

// Compares a frame from the browser with the native one (or with another
// frame: labels name the two). Returns null when they are equal; otherwise a
// message with how many pixels differ and the first few, the two pictures
// saved in outDir as NAME.web.png and NAME.native.png (NAME.LABEL.png).
export function frameDifference(web, native, name, outDir, labels = ['web', 'native']) {
  if (web.length !== FRAME_BYTES || native.length !== FRAME_BYTES) {
    return `${name}: frames of ${web.length} and ${native.length} bytes, not ${FRAME_BYTES}`;
  }
  let count = 0;
  const first = [];
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const a = web.readUInt16LE(i * 2);
    const b = native.readUInt16LE(i * 2);
    if (a === b) continue;
    ++count;
    if (first.length < 8) first.push(`(${i % WIDTH}, ${Math.floor(i / WIDTH)}) ${labels[0]} ${hex(a)} ${labels[1]} ${hex(b)}`);
  }
  if (count === 0) return null;
  mkdirSync(outDir, { recursive: true });
  const webFile = path.join(outDir, `${name}.${labels[0]}.png`);
  const nativeFile = path.join(outDir, `${name}.${labels[1]}.png`);
  writeFileSync(webFile, pngOfFrame(web));
  writeFileSync(nativeFile, pngOfFrame(native));
  return (
    `${name}: ${count} of ${WIDTH * HEIGHT} pixels differ; the first: ${first.join('; ')}\n` +
    `  pictures: ${webFile} ${nativeFile}`
  );
}
