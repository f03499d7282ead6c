import { postMultipart, uploadedLink } from '@/core/sync/pictures/postMultipart';

export const UPLOAD_FAILED = 'Upload failed. Check your connection and try again.';

/** Uploads a picture for the website into its own folder; resolves to its address, or fails with the server's words. */
export async function uploadWebsiteImage(file: File): Promise<string> {
  const body = new FormData();
  body.append('image', file, file.name || 'image.jpg');
  body.append('folder', 'website');
  const answer = await postMultipart(body, '/image');
  const link = uploadedLink(answer);
  if (!link) throw new Error(typeof answer?.message === 'string' && answer.message ? answer.message : UPLOAD_FAILED);
  return link;
}
