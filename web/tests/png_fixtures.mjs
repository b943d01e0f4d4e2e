// Small PNG pictures of every colour type and bit depth, written by hand so
// that the tests need no picture library: 16 x 4 pixels of a few colours,
// some of them transparent where the type has alpha.
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// Packs samples of `depth` bits into rows, each with filter byte 0.
function packRows(rows, depth) {
  const parts = [];
  for (const samples of rows) {
    const row = Buffer.alloc(1 + Math.ceil((samples.length * depth) / 8));
    samples.forEach((value, i) => {
      if (depth === 16) row.writeUInt16BE(value, 1 + 2 * i);
      else if (depth === 8) row[1 + i] = value;
      else row[1 + Math.floor((i * depth) / 8)] |= value << (8 - depth - ((i * depth) % 8));
    });
    parts.push(row);
  }
  return Buffer.concat(parts);
}

const width = 16;
const height = 4;
const palette = [[255, 255, 255], [255, 0, 0], [0, 0, 255], [0, 0, 0]];

// The colour of pixel (x, y) as a palette index 0..3.
const indexAt = (x, y) => (x + 3 * y) % 4;

function samplesFor(type, depth, x, y) {
  const max = 2 ** depth - 1;
  const i = indexAt(x, y);
  const [r, g, b] = palette[i].map((v) => Math.round((v / 255) * max));
  const alpha = i === 2 ? 0 : max;
  const grey = Math.round(((3 - i) / 3) * max);
  switch (type) {
    case 0: return [grey];
    case 2: return [r, g, b];
    case 3: return [depth === 1 ? i & 1 : i];
    case 4: return [grey, alpha];
    case 6: return [r, g, b, alpha];
  }
}

export function png(type, depth) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = [];
    for (let x = 0; x < width; x++) row.push(...samplesFor(type, depth, x, y));
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = type;
  const chunks = [chunk('IHDR', header)];
  if (type === 3) {
    chunks.push(chunk('PLTE', Buffer.from(palette.flat())));
    chunks.push(chunk('tRNS', Buffer.from([255, 255, 0, 255])));
  }
  chunks.push(chunk('IDAT', deflateSync(packRows(rows, depth))));
  chunks.push(chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), ...chunks]);
}

// Every colour type with its bit depths, named as the files are.
export const pngKinds = [
  ...[1, 2, 4, 8, 16].map((d) => ({ name: `grey${d}`, type: 0, depth: d })),
  ...[8, 16].map((d) => ({ name: `rgb${d}`, type: 2, depth: d })),
  ...[1, 2, 4, 8].map((d) => ({ name: `palette${d}`, type: 3, depth: d })),
  ...[8, 16].map((d) => ({ name: `greyalpha${d}`, type: 4, depth: d })),
  ...[8, 16].map((d) => ({ name: `rgba${d}`, type: 6, depth: d })),
];

// An 8-bit RGBA PNG of width x height; pixelAt(x, y) gives [r, g, b, a].
export function rgbaPng(width, height, pixelAt) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = [];
    for (let x = 0; x < width; x++) row.push(...pixelAt(x, y));
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(packRows(rows, 8))), chunk('IEND', Buffer.alloc(0))]);
}
