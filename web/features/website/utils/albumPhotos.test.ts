import { describe, expect, it } from 'vitest';
import { uploadAlbumPhotos, withPhotos } from './albumPhotos';

const file = (name: string) => new File(['x'], name, { type: 'image/png' });

describe('adding photos to an album', () => {
  it('uploads one file after another, only those there is room for, and goes on past a failure', async () => {
    const files = Array.from({ length: 10 }, (_, i) => file(`p${i}.png`));
    const sent: string[] = [];
    const failures: string[] = [];
    const remaining: number[] = [];
    const photos = await uploadAlbumPhotos(files, 95, {
      upload: async (f) => {
        sent.push(f.name);
        if (f.name === 'p2.png') throw new Error('Only PNG, JPEG and WebP pictures can be uploaded.');
        return `/uploads/website/${f.name}`;
      },
      onFailure: (message) => failures.push(message),
      onRemaining: (n) => remaining.push(n),
    });
    expect(sent).toEqual(['p0.png', 'p1.png', 'p2.png', 'p3.png', 'p4.png']);
    expect(photos.map((p) => p.url)).toEqual(['p0', 'p1', 'p3', 'p4'].map((n) => `/uploads/website/${n}.png`));
    expect(photos.every((p) => p.caption === '')).toBe(true);
    expect(failures).toEqual(['Only PNG, JPEG and WebP pictures can be uploaded.']);
    expect(remaining).toEqual([5, 4, 3, 2, 1, 0]);
  });

  it('keeps an album to its first 100 photos', () => {
    const photo = (n: number) => ({ url: `u${n}`, caption: '' });
    const album = Array.from({ length: 98 }, (_, i) => photo(i));
    expect(
      withPhotos(album, [photo(98), photo(99), photo(100)])
        .map((p) => p.url)
        .at(-1),
    ).toBe('u99');
  });
});
