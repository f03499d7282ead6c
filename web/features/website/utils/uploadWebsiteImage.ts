import { postMultipart, uploadedLink } from '@/core/sync/pictures/postMultipart';

export const UPLOAD_FAILED = 'Upload failed. Check your connection and try again.';

/** Uploads a picture for the website into its own folder; resolves to its address, or fails with the server's words. */
export async function uploadWebsiteImage(file: File, fetchImpl: typeof fetch = fetch): Promise<string> {
  const body = new FormData();
  body.append('image', file, file.name || 'image.jpg');
  body.append('folder', 'website');
  const answer = await postMultipart(body, '/image', 'post', fetchImpl);
  const link = uploadedLink(answer);
  if (link) return link;
  // Without a readable answer (no connection, or a page that is not the server's) the error's own
  // text ("Failed to fetch", a JSON parse error) says nothing to the person uploading.
  const said = answer instanceof Error ? null : answer?.message;
  throw new Error(typeof said === 'string' && said ? said : UPLOAD_FAILED);
}
