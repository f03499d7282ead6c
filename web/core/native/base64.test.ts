import { describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from './services';

describe('base64 of bytes without the web view’s own encoder', () => {
  const every = Uint8Array.from({ length: 256 }, (_, i) => i);
  it.each([
    ['nothing', new Uint8Array(0)],
    ['one byte (two padding marks)', Uint8Array.of(0xff)],
    ['two bytes (one padding mark)', Uint8Array.of(0xfb, 0xef)],
    ['three bytes (no padding)', Uint8Array.of(0x00, 0x10, 0x83)],
    ['a 12-byte IV', Uint8Array.of(1, 2, 3, 250, 251, 252, 253, 254, 255, 0, 62, 63)],
    ['every byte value', every],
    ['every byte value less one', every.subarray(1)],
  ])('%s: the standard alphabet and padding, and back', (_name, bytes) => {
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    expect([...base64ToBytes(text)]).toEqual([...bytes]);
  });
});
