import { afterEach, describe, expect, it, vi } from 'vitest';
import { resolveImageDataUri } from './resolveImageDataUri';

afterEach(() => vi.unstubAllGlobals());

describe('resolveImageDataUri', () => {
  it('gives a fetched picture as a data address', async () => {
    vi.stubGlobal('fetch', async () => new Response(new Blob([new Uint8Array([1, 2, 3])], { type: 'image/png' })));
    expect(await resolveImageDataUri('https://school.example/logo.png')).toBe('data:image/png;base64,AQID');
  });

  it.each<[string, unknown, () => Promise<Response>]>([
    ['no picture', null, async () => new Response('')],
    ['a blank address', '  ', async () => new Response('')],
    ['a picture that is not there', 'https://school.example/gone.png', async () => new Response('', { status: 404 })],
    [
      'a server that cannot be reached',
      'https://school.example/logo.png',
      () => Promise.reject(new TypeError('offline')),
    ],
  ])('gives null for %s', async (_, image, answer) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const fetched = vi.fn(answer);
    vi.stubGlobal('fetch', fetched);
    expect(await resolveImageDataUri(image)).toBeNull();
    if (typeof image !== 'string' || !image.trim()) expect(fetched).not.toHaveBeenCalled();
  });
});
