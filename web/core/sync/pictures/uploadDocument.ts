/**
 * Document uploads to the school server (a policy's PDF, lesson notes, spreadsheets), by the routes
 * the page and the stand-in share in `DOCUMENT_UPLOADS`. Pictures go through `postMultipart` on
 * their own; this sends the same way and turns every failure into one named error.
 */
import { DOCUMENT_KINDS, DOCUMENT_UPLOADS, megabytes, type DocumentUploadName } from '@qen/contract';
import { postMultipart, type UploadAnswer } from './postMultipart';
import { NO_CONNECTION_TEXT } from '@/core/data/errors';

export const COULD_NOT_REACH = NO_CONNECTION_TEXT;
export const COULD_NOT_UPLOAD = 'Could not upload the file.';

/** Why an upload failed: no answer at all, or an answer that refused the file. */
export class DocumentUploadError extends Error {
  constructor(
    readonly code: 'unreachable' | 'refused',
    message: string,
  ) {
    super(message);
    this.name = 'DocumentUploadError';
  }
}

/** A stored document: its address, the name it was sent under, and whatever else the route answers. */
export interface UploadedDocument extends UploadAnswer {
  link: string;
  fileName: string;
}

/**
 * What is wrong with a chosen file before it is sent, or null: a name without one of the route's
 * extensions, or a size over its limit. The server checks both again, and the content besides.
 */
export function documentFileProblem(name: DocumentUploadName, file: File): string | null {
  const route = DOCUMENT_UPLOADS[name];
  const lower = file.name.toLowerCase();
  const kinds = route.kinds.map((kind) => DOCUMENT_KINDS[kind]);
  if (!kinds.some(({ extension }) => lower.endsWith(extension)))
    return `Choose a ${kinds.map(({ label }) => label).join(' or ')} file.`;
  if (file.size > route.maxBytes) return `The file is too large — the limit is ${megabytes(route.maxBytes)}.`;
  return null;
}

/**
 * Sends one file to the named route, in the route's part under its own name, with the session's
 * bearer token. Answers the stored document; throws `DocumentUploadError`: "unreachable" when no
 * readable answer came back, "refused" with the server's message (or `failureMessage`) when the
 * answer is not a success or names no link.
 */
export async function uploadDocument(
  name: DocumentUploadName,
  file: File,
  { failureMessage = COULD_NOT_UPLOAD, fetchImpl = fetch }: { failureMessage?: string; fetchImpl?: typeof fetch } = {},
): Promise<UploadedDocument> {
  const route = DOCUMENT_UPLOADS[name];
  const body = new FormData();
  body.append(route.field, file, file.name);
  const answer = await postMultipart(body, route.path, 'post', fetchImpl);
  // postMultipart answers the thrown error itself when nothing came back or the body was not JSON.
  if (answer instanceof Error || answer.connectionError) throw new DocumentUploadError('unreachable', COULD_NOT_REACH);
  if (!answer.ok || typeof answer.link !== 'string' || !answer.link) {
    const message = typeof answer.message === 'string' && answer.message ? answer.message : failureMessage;
    throw new DocumentUploadError('refused', message);
  }
  return {
    ...answer,
    link: answer.link,
    fileName: typeof answer.fileName === 'string' && answer.fileName ? answer.fileName : file.name,
  };
}
