import { postMultipart, uploadedLink } from '@/core/sync/pictures/postMultipart';

export const UPLOAD_FAILED = 'Upload failed. Check your connection and try again.';

/** Uploads a meet's cover photo into the sports folder; resolves to its address, or fails with the server's words. */
export async function uploadMeetCover(file: File): Promise<string> {
  const body = new FormData();
  body.append('image', file, file.name || 'cover.jpg');
  body.append('folder', 'sports');
  const answer = await postMultipart(body, '/image');
  const link = uploadedLink(answer);
  if (!link) throw new Error(typeof answer?.message === 'string' && answer.message ? answer.message : UPLOAD_FAILED);
  return link;
}
