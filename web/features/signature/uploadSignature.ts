import { postMultipart, uploadedLink } from '@/core/sync/pictures/postMultipart';
import type { Drawing } from './drawing';

export const SAVE_FAILED = 'Could not save the signature.';

/** Sends a photo or a drawing to the signature upload and answers the stored picture's address. */
export async function uploadSignature(signature: File | Drawing, post = postMultipart): Promise<string> {
  const body = new FormData();
  if (signature instanceof File) body.append('image', signature);
  else body.append('strokes', JSON.stringify(signature));
  const answer = await post(body, '/signature');
  const link = uploadedLink(answer);
  if (!link) throw new Error((typeof answer?.message === 'string' && answer.message) || SAVE_FAILED);
  return link;
}
