import type { IncomingMessage, ServerResponse } from 'node:http';
import { TOKEN_PROBLEMS, type Identity } from '../../graphql/context.js';
import type { TokenService } from '../../graphql/tokens.js';
import { sendJson } from '../../transport/body.js';
import type { HttpPlugin } from '../../transport/plugins/types.js';
import { drawingToSvg, parseDrawing, sniffPicture, UploadError } from './pictures.js';
import { UPLOADS_PATH, uploadFolder, type UploadStore } from './uploadStore.js';

/** The largest picture the server keeps. The page's picker stops originals at 2 MiB; a crop re-encodes and may grow a little. */
export const MAX_PICTURE_BYTES = 4 * 1024 * 1024;
/** Room for the multipart framing and the small text parts around one picture. */
const MAX_BODY_BYTES = MAX_PICTURE_BYTES + 64 * 1024;

/** The folder signatures are filed under; `setMySignature` accepts only links into it. */
export const SIGNATURE_FOLDER = 'signatures';

interface UploadDeps {
  store: UploadStore;
  tokens: TokenService;
  /** The server's own address, known once it listens; links are absolute. */
  baseUrl: () => string;
}

const fail = (res: ServerResponse, status: number, message: string) => sendJson(res, status, { message });

/**
 * The picture uploads beside the GraphQL API: POST /image (a picture for any screen), POST
 * /signature (a photo or a drawing of the caller's signature) and GET /uploads/… to serve them.
 * Uploading needs a valid bearer token; serving does not, as an <img> cannot send one, and the
 * random names are what keeps pictures from being guessed.
 */
export function uploadsPlugin(deps: UploadDeps): HttpPlugin {
  return {
    name: 'uploads',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (path.startsWith(UPLOADS_PATH) && (req.method === 'GET' || req.method === 'HEAD')) {
        servePicture(deps.store, path, req, res);
        return;
      }
      if (path !== '/image' && path !== '/signature') return next();
      if (req.method !== 'POST') {
        res.setHeader('Allow', 'POST');
        fail(res, 405, 'Send uploads with POST.');
        return;
      }
      try {
        await identify(deps.tokens, req);
        const form = await readForm(req);
        const link = path === '/image' ? await storeImage(deps.store, form) : await storeSignature(deps.store, form);
        sendJson(res, 200, { link: deps.baseUrl() + link });
      } catch (err) {
        if (!(err instanceof UploadError)) throw err;
        if (err.status === 413) req.resume();
        fail(res, err.status, err.message);
      }
    },
  };
}

async function identify(tokens: TokenService, req: IncomingMessage): Promise<Identity> {
  const header = String(req.headers.authorization ?? '');
  const token = /^Bearer\s+(\S+)$/i.exec(header)?.[1];
  if (!token) throw new UploadError(401, 'Sign in to upload pictures.');
  const identity = await tokens.verify(token);
  if (typeof identity === 'string') throw new UploadError(401, TOKEN_PROBLEMS[identity]);
  return identity;
}

async function readForm(req: IncomingMessage): Promise<FormData> {
  const type = String(req.headers['content-type'] ?? '');
  if (!type.toLowerCase().startsWith('multipart/form-data'))
    throw new UploadError(415, 'Send the picture as multipart/form-data.');
  if (Number(req.headers['content-length'] ?? 0) > MAX_BODY_BYTES)
    throw new UploadError(413, 'The picture is too large.');
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY_BYTES) throw new UploadError(413, 'The picture is too large.');
    chunks.push(chunk as Buffer);
  }
  try {
    return await new Response(Buffer.concat(chunks), { headers: { 'content-type': type } }).formData();
  } catch {
    throw new UploadError(400, 'The upload is not a readable multipart form.');
  }
}

async function pictureBytes(part: File | string | null): Promise<Uint8Array> {
  if (!part || typeof part === 'string') throw new UploadError(400, 'Attach the picture as the part "image".');
  if (part.size === 0) throw new UploadError(400, 'The picture is empty.');
  if (part.size > MAX_PICTURE_BYTES) throw new UploadError(413, 'The picture is too large.');
  return new Uint8Array(await part.arrayBuffer());
}

async function storeImage(store: UploadStore, form: FormData): Promise<string> {
  const bytes = await pictureBytes(form.get('image'));
  const kind = sniffPicture(bytes);
  if (!kind) throw new UploadError(415, 'The file is not a PNG, JPEG or WebP picture.');
  return store.save(uploadFolder(form.get('folder')), kind, bytes);
}

async function storeSignature(store: UploadStore, form: FormData): Promise<string> {
  const names = [...new Set([...form.keys()])];
  if (names.length !== 1 || (names[0] !== 'image' && names[0] !== 'strokes')) {
    throw new UploadError(400, 'Send exactly one part: "image" (a photo) or "strokes" (a drawing).');
  }
  if (names[0] === 'strokes') {
    const text = form.get('strokes');
    if (typeof text !== 'string') throw new UploadError(400, 'Send the drawing as JSON text.');
    const svg = drawingToSvg(parseDrawing(text));
    return store.save(SIGNATURE_FOLDER, 'svg', Buffer.from(svg, 'utf8'));
  }
  const bytes = await pictureBytes(form.get('image'));
  const kind = sniffPicture(bytes);
  if (!kind) throw new UploadError(415, 'The file is not a PNG, JPEG or WebP picture.');
  return store.save(SIGNATURE_FOLDER, kind, bytes);
}

function servePicture(store: UploadStore, path: string, req: IncomingMessage, res: ServerResponse): void {
  const picture = store.read(path);
  if (!picture) {
    fail(res, 404, 'No picture is stored at that address.');
    return;
  }
  res.writeHead(200, {
    'Content-Type': picture.contentType,
    'Content-Length': picture.bytes.length,
    'Cache-Control': 'public, max-age=31536000, immutable',
    // Served pictures are never run as a page, even an SVG opened on its own.
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': "default-src 'none'; style-src 'unsafe-inline'; sandbox",
    'Cross-Origin-Resource-Policy': 'cross-origin',
  });
  res.end(req.method === 'HEAD' ? undefined : picture.bytes);
}
