import { describe, expect, it } from 'vitest';
import { reducedImageUrl, safeImageUrl } from './imageAddress';

describe('safeImageUrl', () => {
  it.each<[unknown, string | null]>([
    ['https://example.test/a.jpg', 'https://example.test/a.jpg'],
    ['HTTP://example.test/a.png', 'HTTP://example.test/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['DATA:IMAGE/JPEG;base64,AAAA', 'DATA:IMAGE/JPEG;base64,AAAA'],
    ['ftp://example.test/a.jpg', null],
    ['/uploads/a.jpg', null],
    ['uploads/a.jpg', null],
    ['javascript:alert(1)', null],
    ['data:text/html,<b>x</b>', null],
    [' https://example.test/a.jpg', null],
    ['', null],
    [null, null],
    [42, null],
  ])('%j gives %j', (value, safe) => {
    expect(safeImageUrl(value)).toBe(safe);
  });
});

describe('reducedImageUrl', () => {
  it.each([
    [
      'https://res.cloudinary.com/qen/image/upload/v1712345/students/ada.jpg',
      600,
      'https://res.cloudinary.com/qen/image/upload/c_limit,w_600,h_600/v1712345/students/ada.jpg',
    ],
    [
      'http://res.cloudinary.com/qen/image/upload/v1/logo.png',
      500,
      'http://res.cloudinary.com/qen/image/upload/c_limit,w_500,h_500/v1/logo.png',
    ],
    // Already transformed, no version, or another host: left alone.
    [
      'https://res.cloudinary.com/qen/image/upload/c_fill,w_80/v1712345/a.jpg',
      600,
      'https://res.cloudinary.com/qen/image/upload/c_fill,w_80/v1712345/a.jpg',
    ],
    [
      'https://res.cloudinary.com/qen/image/upload/students/a.jpg',
      600,
      'https://res.cloudinary.com/qen/image/upload/students/a.jpg',
    ],
    ['https://images.example.test/image/upload/v12/a.jpg', 600, 'https://images.example.test/image/upload/v12/a.jpg'],
    ['data:image/png;base64,AAAA', 600, 'data:image/png;base64,AAAA'],
  ])('%s at %i', (url, side, reduced) => {
    expect(reducedImageUrl(url, side)).toBe(reduced);
  });
});
