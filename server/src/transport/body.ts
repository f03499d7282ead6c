import type { IncomingMessage, ServerResponse } from 'node:http';
import { InputRefused, plainCopy } from '../graphql/plainInput.js';

export const MAX_BODY_BYTES = 1024 * 1024;

/** Sends a JSON answer with the given status. */
export function sendJson(res: ServerResponse, status: number, body: unknown): void {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
  });
  res.end(text);
}

/** Sends a GraphQL-shaped error answer. */
export function sendError(res: ServerResponse, status: number, message: string, code: string): void {
  sendJson(res, status, { errors: [{ message, extensions: { code } }] });
}

/**
 * Reads a JSON body of at most 1 MiB into prototype-free data (see plainInput.ts). On failure it
 * has already answered (413 for a body too large, 400 for text that is not JSON or carries a
 * forbidden key) and returns undefined. `plain: false` leaves the copy to the caller (the GraphQL
 * core makes its own, naming the part of the request a forbidden key was found in).
 */
export async function readJsonBody(req: IncomingMessage, res: ServerResponse, { plain = true } = {}): Promise<unknown> {
  const declared = Number(req.headers['content-length'] ?? 0);
  if (declared > MAX_BODY_BYTES) {
    sendError(res, 413, `The request body is larger than ${MAX_BODY_BYTES} bytes.`, 'PAYLOAD_TOO_LARGE');
    req.resume();
    return undefined;
  }
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY_BYTES) {
      sendError(res, 413, `The request body is larger than ${MAX_BODY_BYTES} bytes.`, 'PAYLOAD_TOO_LARGE');
      req.destroy();
      return undefined;
    }
    chunks.push(chunk as Buffer);
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(Buffer.concat(chunks).toString('utf8'));
  } catch {
    sendError(res, 400, 'The request body is not valid JSON.', 'BAD_REQUEST');
    return undefined;
  }
  try {
    return plain ? plainCopy(parsed, 'the request body') : parsed;
  } catch (err) {
    if (!(err instanceof InputRefused)) throw err;
    sendError(res, 400, err.message, 'BAD_USER_INPUT');
    return undefined;
  }
}
