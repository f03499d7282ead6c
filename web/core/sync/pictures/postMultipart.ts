/** The one call for multipart uploads to the school server. */
import { isNoConnection } from '@/core/data/errors';
import { reachability } from '@/core/sync/reachability';
import { SERVER_URL } from '@/core/sync/serverSettings';

/** What an upload answers: the server's JSON, marked `ok` on success. */
export interface UploadAnswer {
  ok?: boolean;
  /** The address of the stored picture, on success. */
  link?: string;
  message?: string;
  /** The server could not be reached by name. */
  connectionError?: boolean;
  /** The request never reached the server (no connection): the caller may keep what it sent for later. */
  unsent?: boolean;
  [field: string]: unknown;
}

function bearerHeader(): Record<string, string> {
  try {
    const token = sessionStorage.getItem('token');
    return token ? { Authorization: `Bearer ${token}` } : {};
  } catch {
    return {};
  }
}

/**
 * Sends `body` to the school server at `path`. Never throws: a refused upload answers the
 * server's JSON, and a failure to send or read answers the error itself, whose `message` the
 * caller can show; one that never reached the server is marked `unsent`, and the online flag
 * hears of it at once, as it does of any other request that found no connection.
 */
export async function postMultipart(
  body: FormData,
  path: string,
  method = 'post',
  fetchImpl: typeof fetch = fetch,
): Promise<UploadAnswer> {
  try {
    const response = await fetchImpl(`${SERVER_URL.replace(/\/+$/, '')}${path}`, {
      method: method.toUpperCase(),
      body,
      headers: bearerHeader(),
    });
    const answer = (await response.json()) as UploadAnswer;
    if (response.ok) return { ...answer, ok: true };
    if (typeof answer?.message === 'string' && answer.message.includes('ENOTFOUND'))
      return { ...answer, connectionError: true };
    console.error('post error: ', answer);
    return answer;
  } catch (error) {
    console.error('post error: ', error);
    if (!isNoConnection(error)) return error as UploadAnswer;
    reachability.requestFailed();
    return Object.assign(error as UploadAnswer, { unsent: true, connectionError: true });
  }
}

/** The link of a successful upload; an answer without one is a failed upload, whatever its status. */
export function uploadedLink(answer: UploadAnswer | null | undefined): string | null {
  return answer?.ok && typeof answer.link === 'string' && answer.link ? answer.link : null;
}

export const UPLOAD_FAILED = 'Upload failed. Check your connection and try again.';

/**
 * Uploads a picture into one of the server's picture folders; resolves to its address, or fails
 * with the server's words. Without a readable answer (no connection, or a page that is not the
 * server's) the error's own text ("Failed to fetch", a JSON parse error) says nothing to the person
 * uploading, so they read `UPLOAD_FAILED` instead.
 */
export async function uploadFolderPicture(
  file: File,
  folder: string,
  nameIfNone: string,
  fetchImpl: typeof fetch = fetch,
): Promise<string> {
  const body = new FormData();
  body.append('image', file, file.name || nameIfNone);
  body.append('folder', folder);
  const answer = await postMultipart(body, '/image', 'post', fetchImpl);
  const link = uploadedLink(answer);
  if (link) return link;
  const said = answer instanceof Error ? null : answer?.message;
  throw new Error(typeof said === 'string' && said ? said : UPLOAD_FAILED);
}
