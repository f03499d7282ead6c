import { describe, expect, it, vi } from 'vitest';
import { cropImage, rotatedSize } from './cropImage';
import { imageFileProblem } from './imageFile';
import { postMultipart, uploadedLink } from '../../sync/pictures/postMultipart';

const fileOf = (name: string, size: number) => new File([new Uint8Array(size)], name);

describe('imageFileProblem', () => {
  it.each([
    ['photo.png', 2_097_151, null],
    ['photo.png', 2_097_152, 'Image is too large.'],
    ['photo.jpg', 10, null],
    ['photo.jpeg', 10, null],
    ['photo.PNG', 10, 'Select a valid image.'],
    ['photo.gif', 10, 'Select a valid image.'],
    ['png', 10, 'Select a valid image.'],
    ['archive.png.zip', 10, 'Select a valid image.'],
  ])('%s of %i bytes → %s', (name, size, problem) => {
    expect(imageFileProblem(fileOf(name, size))).toBe(problem);
  });

  it('asks for a file when none was chosen', () => {
    expect(imageFileProblem(null)).toBe('Select an image.');
  });
});

describe('cropImage', () => {
  it.each([
    [0, 400, 300],
    [90, 300, 400],
    [-90, 300, 400],
    [180, 400, 300],
    [45, 495, 495],
  ])('a 400 × 300 picture rotated %i° needs a %i × %i canvas', (degrees, width, height) => {
    expect(rotatedSize(400, 300, degrees)).toEqual({ width, height });
  });

  function fakeCanvases(blob: Blob | null) {
    const made: Array<{ width: number; height: number; draws: unknown[][] }> = [];
    const factory = (width: number, height: number) => {
      const entry = { width, height, draws: [] as unknown[][] };
      made.push(entry);
      const context = {
        translate: vi.fn(),
        rotate: vi.fn(),
        drawImage: (...args: unknown[]) => entry.draws.push(args),
      };
      return {
        width,
        height,
        getContext: () => context,
        toBlob: (done: (b: Blob | null) => void) => done(blob),
      } as unknown as HTMLCanvasElement;
    };
    return { made, factory };
  }

  const picture = { naturalWidth: 400, naturalHeight: 300 } as unknown as HTMLImageElement;

  it('draws a 90° rotation on a canvas with width and height swapped, then cuts the area', async () => {
    const { made, factory } = fakeCanvases(new Blob(['x']));
    await cropImage(picture, { x: 10, y: 20, width: 100, height: 50 }, 90, 'image/jpeg', 0.92, factory);
    expect(made.map(({ width, height }) => [width, height])).toEqual([
      [300, 400],
      [100, 50],
    ]);
    expect(made[1].draws[0].slice(1)).toEqual([10, 20, 100, 50, 0, 0, 100, 50]);
  });

  it('fails when the canvas gives no picture', async () => {
    const { factory } = fakeCanvases(null);
    await expect(
      cropImage(picture, { x: 0, y: 0, width: 1, height: 1 }, 0, 'image/jpeg', 0.92, factory),
    ).rejects.toThrow('Canvas toBlob failed');
  });
});

describe('postMultipart', () => {
  const respond = (status: number, body: unknown) => vi.fn(async () => new Response(JSON.stringify(body), { status }));

  it('sends the bearer token and marks a success', async () => {
    sessionStorageStub({ token: 'tok' });
    const fetchImpl = respond(200, { link: 'http://s/uploads/general/a.png' });
    const answer = await postMultipart(new FormData(), '/image', 'post', fetchImpl as unknown as typeof fetch);
    expect(answer).toEqual({ link: 'http://s/uploads/general/a.png', ok: true });
    const [url, init] = fetchImpl.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/image$/);
    expect(init).toMatchObject({ method: 'POST', headers: { Authorization: 'Bearer tok' } });
    expect(uploadedLink(answer)).toBe('http://s/uploads/general/a.png');
  });

  it.each([
    [
      'a refusal',
      respond(415, { message: 'The file is not a PNG, JPEG or WebP picture.' }),
      { message: 'The file is not a PNG, JPEG or WebP picture.' },
    ],
    [
      'an unknown host',
      respond(502, { message: 'getaddrinfo ENOTFOUND school.test' }),
      { message: 'getaddrinfo ENOTFOUND school.test', connectionError: true },
    ],
    ['a 200 answer without a link', respond(200, {}), { ok: true }],
  ])('answers %s as it came, and no link', async (_, fetchImpl, expected) => {
    sessionStorageStub({});
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const answer = await postMultipart(new FormData(), '/image', 'post', fetchImpl as unknown as typeof fetch);
    expect(answer).toEqual(expected);
    expect(uploadedLink(answer)).toBeNull();
  });

  it('answers the error itself when nothing could be sent, without a bearer header', async () => {
    sessionStorageStub({});
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const fetchImpl = vi.fn(async () => {
      throw new TypeError('Failed to fetch');
    });
    const answer = await postMultipart(new FormData(), '/image', 'post', fetchImpl as unknown as typeof fetch);
    expect(answer).toBeInstanceOf(TypeError);
    expect(answer.message).toBe('Failed to fetch');
    expect((fetchImpl.mock.calls[0] as unknown as [string, RequestInit])[1].headers).toEqual({});
  });
});

function sessionStorageStub(values: Record<string, string>) {
  vi.stubGlobal('sessionStorage', { getItem: (key: string) => values[key] ?? null });
}
