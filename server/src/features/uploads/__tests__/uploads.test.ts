import { randomBytes } from 'node:crypto';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { drawingToSvg, parseDrawing, sniffPicture } from '../pictures.js';
import { MAX_PICTURE_BYTES } from '../uploadRoutes.js';
import { UploadStore } from '../uploadStore.js';

const PNG = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 73, 72, 68, 82]);
const JPEG = Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 74, 70, 73, 70]);
const WEBP = new TextEncoder().encode('RIFF\x10\x00\x00\x00WEBPVP8 ');
const TEXT_AS_PNG = new TextEncoder().encode('<script>alert(1)</script>');

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
});
afterAll(() => h.close());

function form(parts: Record<string, Blob | string>, fileName = 'photo.png'): FormData {
  const body = new FormData();
  for (const [name, value] of Object.entries(parts)) {
    if (typeof value === 'string') body.append(name, value);
    else body.append(name, value, fileName);
  }
  return body;
}

async function post(path: string, body: FormData, token: string | null = admin.token) {
  const res = await fetch(h.url + path, {
    method: 'POST',
    body,
    headers: token ? { authorization: `Bearer ${token}` } : {},
  });
  return { status: res.status, body: (await res.json()) as { link?: string; message?: string } };
}

const gql = (query: string, variables: Record<string, unknown>, token: string) => h.gql(query, variables, token);

describe('picture sniffing', () => {
  it.each([
    ['png', PNG, 'png'],
    ['jpeg', JPEG, 'jpeg'],
    ['webp', WEBP, 'webp'],
    ['text named .png', TEXT_AS_PNG, null],
    ['empty', new Uint8Array(), null],
  ])('%s', (_, bytes, kind) => {
    expect(sniffPicture(bytes)).toBe(kind);
  });
});

describe('drawings', () => {
  it('traces a dot for one point and curves through midpoints for more', () => {
    const svg = drawingToSvg(
      parseDrawing(
        JSON.stringify({
          width: 600,
          height: 220,
          strokes: [
            [{ x: 300, y: 110 }],
            [
              { x: 0, y: 0 },
              { x: 10, y: 10 },
              { x: 20, y: 0 },
            ],
          ],
        }),
      ),
    );
    expect(svg).toContain('viewBox="0 0 600 220"');
    expect(svg).toContain('<path d="M300 110 L300.01 110"/>');
    expect(svg).toContain('<path d="M0 0 Q10 10 15 5 L20 0"/>');
  });

  it.each([
    ['not JSON', '{'],
    ['no strokes', JSON.stringify({ width: 600, height: 220, strokes: [] })],
    ['no size', JSON.stringify({ strokes: [[{ x: 1, y: 1 }]] })],
    ['text in a point', JSON.stringify({ width: 600, height: 220, strokes: [[{ x: '"/><script>', y: 1 }]] })],
    ['an empty stroke', JSON.stringify({ width: 600, height: 220, strokes: [[]] })],
  ])('refuses %s', (_, text) => {
    expect(() => parseDrawing(text)).toThrow();
  });
});

describe('POST /image', () => {
  it('stores a picture in its folder and serves the same bytes back', async () => {
    const answer = await post('/image', form({ image: new Blob([PNG]), folder: 'logos' }));
    expect(answer.status).toBe(200);
    expect(answer.body.link).toMatch(new RegExp(`^${h.url}/uploads/logos/[0-9a-f]{32}\\.png$`));
    const served = await fetch(answer.body.link!);
    expect(served.headers.get('content-type')).toBe('image/png');
    expect(served.headers.get('x-content-type-options')).toBe('nosniff');
    expect(new Uint8Array(await served.arrayBuffer())).toEqual(PNG);
  });

  // A browser keeps a picture shown without CORS and hands that copy to a later read that needs
  // CORS (ID cards, PDFs): every answer must say it varies by Origin, so the read asks again.
  it.each([
    ['no Origin (an <img>)', undefined, null],
    ['the desktop app', 'app://localhost', 'app://localhost'],
    ['a loopback page', 'http://127.0.0.1:5173', 'http://127.0.0.1:5173'],
    ['a foreign page', 'https://example.com', null],
  ])('serves a stored picture to %s, varying by Origin', async (_, origin, allowed) => {
    const { body } = await post('/image', form({ image: new Blob([PNG]), folder: 'logos' }));
    const served = await fetch(body.link!, { headers: origin ? { origin } : {} });
    expect(served.status).toBe(200);
    expect(served.headers.get('access-control-allow-origin')).toBe(allowed);
    expect(served.headers.get('vary')).toMatch(/\bOrigin\b/i);
  });

  it.each([
    ['../../etc', 'general'],
    ['', 'general'],
    ['Students', 'students'],
  ])('files folder %j under %s', async (folder, expected) => {
    const answer = await post('/image', form({ image: new Blob([JPEG]), folder }));
    expect(answer.body.link).toContain(`/uploads/${expected}/`);
  });

  it.each([
    [
      'a text file named .png',
      form({ image: new Blob([TEXT_AS_PNG]) }),
      admin,
      415,
      'The file is not a PNG, JPEG or WebP picture.',
    ],
    ['no image part', form({ folder: 'general' }), admin, 400, 'Attach the picture as the part "image".'],
    ['an empty picture', form({ image: new Blob([]) }), admin, 400, 'The picture is empty.'],
    ['no token', form({ image: new Blob([PNG]) }), null, 401, 'Sign in to upload pictures.'],
  ])('refuses %s', async (_, body, who, status, message) => {
    const answer = await post('/image', body, who === null ? null : (who ?? admin).token);
    expect(answer).toEqual({ status, body: { message } });
  });

  it('refuses a forged token', async () => {
    const answer = await post('/image', form({ image: new Blob([PNG]) }), `${admin.token}x`);
    expect(answer.status).toBe(401);
  });

  it('refuses a picture over the size limit', async () => {
    const big = new Uint8Array(MAX_PICTURE_BYTES + 1);
    big.set(PNG);
    const answer = await post('/image', form({ image: new Blob([big]) }));
    expect(answer.status).toBe(413);
  });

  it.each([
    '/uploads/../server.db',
    '/uploads/general/..%2F..%2Fserver.db',
    '/uploads/general/0123.png',
    '/uploads/x/y/z.png',
  ])('serves nothing at %s', async (path) => {
    const res = await fetch(h.url + path);
    expect(res.status).toBe(404);
  });
});

describe('signatures', () => {
  const drawing = JSON.stringify({
    width: 600,
    height: 220,
    strokes: [
      [
        { x: 10, y: 20 },
        { x: 30, y: 40 },
      ],
    ],
  });
  const SET = 'mutation SetMySignature($url: String) { setMySignature(url: $url) }';
  const GET = 'query MySignature { mySignature }';

  it('renders a drawing into a stored SVG picture', async () => {
    const answer = await post('/signature', form({ strokes: drawing }));
    expect(answer.status).toBe(200);
    expect(answer.body.link).toMatch(/\/uploads\/signatures\/[0-9a-f]{32}\.svg$/);
    const served = await fetch(answer.body.link!);
    expect(served.headers.get('content-type')).toBe('image/svg+xml');
    expect(served.headers.get('content-security-policy')).toContain("default-src 'none'");
    expect(await served.text()).toContain('<path d="M10 20 L30 40"/>');
  });

  it.each([
    ['both parts', form({ strokes: drawing, image: new Blob([PNG]) })],
    ['another part', form({ folder: 'x' })],
  ])('refuses %s', async (_, body) => {
    const answer = await post('/signature', body);
    expect(answer.status).toBe(400);
  });

  it("records, reads and removes each user's own signature", async () => {
    const photo = await post('/signature', form({ image: new Blob([JPEG]) }, 'sig.jpg'), teacher.token);
    expect(photo.body.link).toMatch(/\.jpeg$/);
    const drawn = await post('/signature', form({ strokes: drawing }));

    expect((await gql(SET, { url: drawn.body.link }, admin.token)).errors).toBeUndefined();
    expect((await gql(SET, { url: photo.body.link }, teacher.token)).errors).toBeUndefined();
    expect((await gql(GET, {}, admin.token)).data.mySignature).toBe(drawn.body.link);
    expect((await gql(GET, {}, teacher.token)).data.mySignature).toBe(photo.body.link);

    await gql(SET, { url: null }, admin.token);
    expect((await gql(GET, {}, admin.token)).data.mySignature).toBeNull();
    expect((await gql(GET, {}, teacher.token)).data.mySignature).toBe(photo.body.link);
  });

  it.each([
    ['an outside address', 'https://example.test/sig.png'],
    ['a picture outside the signature folder', null],
    ['not an address', 'sig.png'],
  ])('refuses %s as a signature', async (_, given) => {
    const url = given ?? (await post('/image', form({ image: new Blob([PNG]) }))).body.link;
    const answer = await gql(SET, { url }, admin.token);
    expect(answer.errors?.[0]).toMatchObject({
      message: 'The signature must be a picture uploaded through /signature.',
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });
  // A stored signature's path on another host once passed, as only the path was checked.
  it.each([
    ['on another host', (link: URL) => `https://elsewhere.example${link.pathname}`],
    ['with a user and password', (link: URL) => `${link.protocol}//user:pass@${link.host}${link.pathname}`],
    ['with a query', (link: URL) => `${link.href}?download=1`],
  ])("refuses a stored signature's path %s", async (_, rewrite) => {
    const drawn = await post('/signature', form({ strokes: drawing }));
    const answer = await gql(SET, { url: rewrite(new URL(drawn.body.link!)) }, admin.token);
    expect(answer.errors?.[0].message).toBe('The signature must be a picture uploaded through /signature.');
  });
});

describe('a repeated upload', () => {
  /** A picture no other test sends: its header as given, then random bytes. */
  const unique = (header: Uint8Array) => new Blob([header, randomBytes(32)]);
  const filesIn = (folder: string) => {
    const store = h.server.services.uploads;
    if (!(store instanceof UploadStore)) throw new Error('The server keeps its uploads elsewhere.');
    return readdirSync(join(store.dir, folder));
  };

  it.each([
    { route: '/image', folder: 'logos', body: (b: Blob) => form({ image: b, folder: 'logos' }), header: PNG },
    { route: '/image', folder: 'general', body: (b: Blob) => form({ image: b }), header: WEBP },
    { route: '/signature', folder: 'signatures', body: (b: Blob) => form({ image: b }, 'sig.jpg'), header: JPEG },
  ])('of the same file to $route in $folder answers the stored copy', async ({ route, folder, body, header }) => {
    const picture = unique(header);
    const first = await post(route, body(picture));
    const before = filesIn(folder);
    // The answer was lost and the page sends the same file again.
    const again = await post(route, body(picture));
    expect(again).toEqual(first);
    expect(filesIn(folder)).toEqual(before);

    const served = await fetch(first.body.link!);
    expect(new Uint8Array(await served.arrayBuffer())).toEqual(new Uint8Array(await picture.arrayBuffer()));
  });

  it('of a drawn signature answers the stored drawing', async () => {
    const strokes = JSON.stringify({ width: 600, height: 220, strokes: [[{ x: Math.random() * 500, y: 20 }]] });
    const first = await post('/signature', form({ strokes }));
    expect(await post('/signature', form({ strokes }))).toEqual(first);
  });

  it.each([
    ['other bytes from the same person', () => unique(PNG), () => admin.token],
    ['the same bytes from another person', (same: Blob) => same, () => teacher.token],
  ])('is a new file when it is %s', async (_, next, token) => {
    const picture = unique(PNG);
    const first = await post('/image', form({ image: picture, folder: 'general' }));
    const second = await post('/image', form({ image: next(picture), folder: 'general' }), token());
    expect(second.status).toBe(200);
    expect(second.body.link).not.toBe(first.body.link);
  });
});
