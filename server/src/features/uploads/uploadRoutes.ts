import type { IncomingMessage, ServerResponse } from 'node:http';
import {
  DOCUMENT_KINDS,
  DOCUMENT_UPLOADS,
  DocumentBoundsError,
  megabytes,
  type DocumentKind,
  type DocumentUploadRoute,
} from '@qen/contract';
import { TOKEN_PROBLEMS, type Identity } from '../../graphql/context.js';
import type { TokenService } from '../../graphql/tokens.js';
import { sendJson } from '../../transport/body.js';
import type { HttpPlugin } from '../../transport/plugins/types.js';
import { ReadersBusyError, readLessonNoteFileOffThread } from '../teaching/index.js';
import { acceptedKind } from './documents.js';
import { drawingToSvg, parseDrawing, sniffPicture, UploadError } from './pictures.js';
import { UPLOADS_PATH, uploadFolder, type UploadStore } from './uploadStore.js';

/** The largest picture the server keeps. The page's picker stops originals at 2 MiB; a crop re-encodes and may grow a little. */
export const MAX_PICTURE_BYTES = 4 * 1024 * 1024;
/** Room for the multipart framing and the small text parts around one file. */
const FRAMING_BYTES = 64 * 1024;

/** How large a body may be, and what a larger one is told. */
interface BodyLimit {
  maxBytes: number;
  tooLarge: string;
  what: string;
}

const PICTURE_LIMIT: BodyLimit = {
  maxBytes: MAX_PICTURE_BYTES + FRAMING_BYTES,
  tooLarge: 'The picture is too large.',
  what: 'the picture',
};

const documentLimit = (route: DocumentUploadRoute): BodyLimit => ({
  maxBytes: route.maxBytes + FRAMING_BYTES,
  tooLarge: `The file is too large — the limit is ${megabytes(route.maxBytes)}.`,
  what: 'the file',
});

const DOCUMENT_ROUTES: ReadonlyMap<string, DocumentUploadRoute> = new Map(
  Object.values(DOCUMENT_UPLOADS).map((route) => [route.path, route]),
);

/** The folder signatures are filed under; `setMySignature` accepts only links into it. */
export const SIGNATURE_FOLDER = 'signatures';

interface UploadDeps {
  store: UploadStore;
  tokens: TokenService;
  /** The server's own address, known once it listens; links are absolute. */
  baseUrl: () => string;
  /** How long one uploaded lesson-note file may be read; the documents' own bound when not given. */
  readingLimitMs?: number;
}

const fail = (res: ServerResponse, status: number, message: string) => sendJson(res, status, { message });

/**
 * The uploads beside the GraphQL API: POST /image (a picture for any screen), POST /signature (a
 * photo or a drawing of the caller's signature), the document uploads of `DOCUMENT_UPLOADS`
 * ("/policy-pdf", "/lesson-note-file", "/document") and GET /uploads/… to serve them all. Uploading
 * needs a valid bearer token, and a document route a role it names; serving does not, as an <img>
 * or a link opened in a new tab cannot send one, and the random names are what keeps files from
 * being guessed.
 */
export function uploadsPlugin(deps: UploadDeps): HttpPlugin {
  return {
    name: 'uploads',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (path.startsWith(UPLOADS_PATH) && (req.method === 'GET' || req.method === 'HEAD')) {
        serveUpload(deps.store, path, req, res);
        return;
      }
      const document = DOCUMENT_ROUTES.get(path);
      if (path !== '/image' && path !== '/signature' && !document) return next();
      if (req.method !== 'POST') {
        res.setHeader('Allow', 'POST');
        fail(res, 405, 'Send uploads with POST.');
        return;
      }
      try {
        if (document) {
          const identity = await identify(deps.tokens, req, 'files');
          if (!(document.roles as readonly string[]).includes(identity.role))
            throw new UploadError(403, 'Your role cannot upload files here.');
          const form = await readForm(req, documentLimit(document));
          const { bytes, kind, fileName } = await acceptDocument(document, form);
          // A file is read before it is kept, so one refused for its bounds leaves nothing behind.
          const reading =
            document === DOCUMENT_UPLOADS.lessonNoteFile ? await readUploaded(bytes, kind, deps.readingLimitMs) : {};
          const link = deps.store.save(document.folder, kind, bytes, identity.userId);
          sendJson(res, 200, { link: deps.baseUrl() + link, fileName, kind: DOCUMENT_KINDS[kind].label, ...reading });
          return;
        }
        const { userId } = await identify(deps.tokens, req, 'pictures');
        const form = await readForm(req, PICTURE_LIMIT);
        const link =
          path === '/image'
            ? await storeImage(deps.store, form, userId)
            : await storeSignature(deps.store, form, userId);
        sendJson(res, 200, { link: deps.baseUrl() + link });
      } catch (err) {
        if (!(err instanceof UploadError)) throw err;
        // A refusal before the body was read still lets the client finish sending it.
        req.resume();
        fail(res, err.status, err.message);
      }
    },
  };
}

async function identify(tokens: TokenService, req: IncomingMessage, what: string): Promise<Identity> {
  const header = String(req.headers.authorization ?? '');
  const token = /^Bearer\s+(\S+)$/i.exec(header)?.[1];
  if (!token) throw new UploadError(401, `Sign in to upload ${what}.`);
  const identity = await tokens.verify(token);
  if (typeof identity === 'string') throw new UploadError(401, TOKEN_PROBLEMS[identity]);
  return identity;
}

async function readForm(req: IncomingMessage, limit: BodyLimit): Promise<FormData> {
  const type = String(req.headers['content-type'] ?? '');
  if (!type.toLowerCase().startsWith('multipart/form-data'))
    throw new UploadError(415, `Send ${limit.what} as multipart/form-data.`);
  if (Number(req.headers['content-length'] ?? 0) > limit.maxBytes) throw new UploadError(413, limit.tooLarge);
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > limit.maxBytes) throw new UploadError(413, limit.tooLarge);
    chunks.push(chunk as Buffer);
  }
  try {
    return await new Response(Buffer.concat(chunks), { headers: { 'content-type': type } }).formData();
  } catch {
    throw new UploadError(400, 'The upload is not a readable multipart form.');
  }
}

/** A file name fit to show and to send back: no folders, no control characters, not too long. */
function shownFileName(name: string): string {
  // eslint-disable-next-line no-control-regex
  const base = (name.split(/[\\/]/).pop() ?? '').replace(/[\u0000-\u001f\u007f]/g, '').trim();
  return base.slice(-200);
}

/**
 * The one document of a route's part, once its content proves to be one of the route's kinds and
 * its name agrees: its bytes, its kind and the name it was sent under.
 */
async function acceptDocument(
  route: DocumentUploadRoute,
  form: FormData,
): Promise<{ bytes: Uint8Array; kind: DocumentKind; fileName: string }> {
  const part = form.get(route.field);
  if (!part || typeof part === 'string') throw new UploadError(400, `Attach the file as the part "${route.field}".`);
  if (part.size === 0) throw new UploadError(400, 'The file is empty.');
  if (part.size > route.maxBytes)
    throw new UploadError(413, `The file is too large — the limit is ${megabytes(route.maxBytes)}.`);
  const fileName = shownFileName(part.name);
  const bytes = new Uint8Array(await part.arrayBuffer());
  return { bytes, kind: acceptedKind(bytes, fileName, route.kinds), fileName };
}

/** The reading of an uploaded lesson-note file, its refusals as upload errors the uploader reads. */
async function readUploaded(bytes: Uint8Array, kind: DocumentKind, timeLimitMs?: number) {
  try {
    return await readLessonNoteFileOffThread(bytes, kind, { timeLimitMs });
  } catch (error) {
    if (error instanceof DocumentBoundsError) throw new UploadError(413, error.message);
    if (error instanceof ReadersBusyError) throw new UploadError(503, error.message);
    throw error;
  }
}

async function pictureBytes(part: File | string | null): Promise<Uint8Array> {
  if (!part || typeof part === 'string') throw new UploadError(400, 'Attach the picture as the part "image".');
  if (part.size === 0) throw new UploadError(400, 'The picture is empty.');
  if (part.size > MAX_PICTURE_BYTES) throw new UploadError(413, 'The picture is too large.');
  return new Uint8Array(await part.arrayBuffer());
}

async function storeImage(store: UploadStore, form: FormData, owner: string): Promise<string> {
  const bytes = await pictureBytes(form.get('image'));
  const kind = sniffPicture(bytes);
  if (!kind) throw new UploadError(415, 'The file is not a PNG, JPEG or WebP picture.');
  return store.save(uploadFolder(form.get('folder')), kind, bytes, owner);
}

async function storeSignature(store: UploadStore, form: FormData, owner: string): Promise<string> {
  const names = [...new Set([...form.keys()])];
  if (names.length !== 1 || (names[0] !== 'image' && names[0] !== 'strokes')) {
    throw new UploadError(400, 'Send exactly one part: "image" (a photo) or "strokes" (a drawing).');
  }
  if (names[0] === 'strokes') {
    const text = form.get('strokes');
    if (typeof text !== 'string') throw new UploadError(400, 'Send the drawing as JSON text.');
    const svg = drawingToSvg(parseDrawing(text));
    return store.save(SIGNATURE_FOLDER, 'svg', Buffer.from(svg, 'utf8'), owner);
  }
  const bytes = await pictureBytes(form.get('image'));
  const kind = sniffPicture(bytes);
  if (!kind) throw new UploadError(415, 'The file is not a PNG, JPEG or WebP picture.');
  return store.save(SIGNATURE_FOLDER, kind, bytes, owner);
}

/**
 * Serves a stored file with the type its content was sniffed as, never sniffed again by the
 * browser. Pictures and other documents are sandboxed, so even an SVG opened on its own runs
 * nothing; Word, Excel and CSV files are offered for saving. A PDF opens in the browser's viewer,
 * which a sandboxed response would block.
 */
function serveUpload(store: UploadStore, path: string, req: IncomingMessage, res: ServerResponse): void {
  const file = store.read(path);
  if (!file) {
    fail(res, 404, 'No file is stored at that address.');
    return;
  }
  const headers: Record<string, string | number> = {
    'Content-Type': file.contentType,
    'Content-Length': file.bytes.length,
    'Cache-Control': 'public, max-age=31536000, immutable',
    'X-Content-Type-Options': 'nosniff',
    'Cross-Origin-Resource-Policy': 'cross-origin',
  };
  if (file.kind !== 'pdf')
    headers['Content-Security-Policy'] = "default-src 'none'; style-src 'unsafe-inline'; sandbox";
  if (file.document && file.kind !== 'pdf')
    headers['Content-Disposition'] = `attachment; filename="document.${file.kind}"`;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : file.bytes);
}
