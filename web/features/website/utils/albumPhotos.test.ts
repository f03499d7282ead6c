import { describe, expect, it, vi } from 'vitest';
import { uploadAlbumPhotos, withPhotos } from './albumPhotos';
import { UPLOAD_FAILED, uploadWebsiteImage } from './uploadWebsiteImage';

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

describe('uploading a website picture', () => {
  const answer = (status: number, body: string) =>
    vi.fn(async () => new Response(body, { status, headers: { 'content-type': 'application/json' } }));

  it('sends the file and the folder "website", and answers the link', async () => {
    const fetchImpl = answer(200, JSON.stringify({ link: 'http://s/uploads/website/a.png' }));
    await expect(uploadWebsiteImage(file('a.png'), fetchImpl)).resolves.toBe('http://s/uploads/website/a.png');
    const body = (fetchImpl.mock.calls[0] as unknown as [string, RequestInit])[1].body as FormData;
    expect(body.get('folder')).toBe('website');
    expect((body.get('image') as File).name).toBe('a.png');
  });

  it.each([
    ['a refusal, in the server’s words', answer(415, JSON.stringify({ message: 'Only pictures.' })), 'Only pictures.'],
    ['an answer without a link, even with status 200', answer(200, JSON.stringify({})), UPLOAD_FAILED],
    ['an answer that is not the server’s JSON', answer(502, '<html>Bad gateway</html>'), UPLOAD_FAILED],
    ['no connection', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))), UPLOAD_FAILED],
  ])('fails on %s', async (_, fetchImpl, message) => {
    await expect(uploadWebsiteImage(file('a.png'), fetchImpl as typeof fetch)).rejects.toThrow(message);
  });
});
