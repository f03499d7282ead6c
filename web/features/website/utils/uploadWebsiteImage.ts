import { uploadFolderPicture } from '@/core/sync/pictures/postMultipart';

export { UPLOAD_FAILED } from '@/core/sync/pictures/postMultipart';

/** Uploads a picture for the website into its own folder; resolves to its address, or fails with the server's words. */
export const uploadWebsiteImage = (file: File, fetchImpl: typeof fetch = fetch): Promise<string> =>
  uploadFolderPicture(file, 'website', 'image.jpg', fetchImpl);
