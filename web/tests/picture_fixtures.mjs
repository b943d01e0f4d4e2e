// Pictures for the page's tests, written by hand: a 24-bit BMP of noise
// (large enough for a listing the text box shows only the start of), an
// icon, and a metafile of each kind, which the windows show but do not list.

// A width x height 24-bit BMP, bottom-up, its pixels from a fixed seed.
export function noiseBmp(width, height) {
  const stride = Math.ceil((width * 3) / 4) * 4;
  const out = Buffer.alloc(54 + stride * height);
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  let seed = 7;
  for (let i = 54; i < out.length; i++) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    out[i] = seed >>> 24;
  }
  return out;
}

// A side x side icon of one 32-bit image filled with [red, green, blue].
export function icon(side, [red, green, blue]) {
  const maskStride = Math.ceil(side / 32) * 4;
  const image = Buffer.alloc(40 + side * side * 4 + maskStride * side);
  image.writeUInt32LE(40, 0);
  image.writeInt32LE(side, 4);
  image.writeInt32LE(side * 2, 8);  // the colours and the mask
  image.writeUInt16LE(1, 12);
  image.writeUInt16LE(32, 14);
  for (let i = 0; i < side * side; i++) image.set([blue, green, red, 255], 40 + 4 * i);
  const head = Buffer.alloc(22);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(1, 4);
  head[6] = side;
  head[7] = side;
  head.writeUInt16LE(1, 10);
  head.writeUInt16LE(32, 12);
  head.writeUInt32LE(image.length, 14);
  head.writeUInt32LE(22, 18);
  return Buffer.concat([head, image]);
}

// A placeable Windows metafile of width x height at 96 units an inch: its
// headers and the end record.
export function placeableWmf(width, height) {
  const out = Buffer.alloc(22 + 18 + 6);
  out.writeUInt32LE(0x9ac6cdd7, 0);
  out.writeInt16LE(width, 10);
  out.writeInt16LE(height, 12);
  out.writeUInt16LE(96, 14);
  out.writeUInt16LE(1, 22);  // in memory
  out.writeUInt16LE(9, 24);
  out.writeUInt16LE(0x0300, 26);
  out.writeUInt32LE((18 + 6) / 2, 28);
  out.writeUInt32LE(3, 34);
  out.writeUInt32LE(3, 40);  // the end record: 3 words, function 0
  return out;
}

// An enhanced metafile of only its header, whose device bounds give the
// size (its frame is empty).
export function enhancedMetafile(width, height) {
  const out = Buffer.alloc(88);
  out.writeUInt32LE(1, 0);
  out.writeUInt32LE(88, 4);
  out.writeInt32LE(width - 1, 16);
  out.writeInt32LE(height - 1, 20);
  out.writeUInt32LE(0x464d4520, 40);
  out.writeUInt32LE(0x10000, 44);
  out.writeUInt32LE(88, 48);
  out.writeUInt32LE(1, 52);
  return out;
}
