import { uploadFolderPicture } from '@/core/sync/pictures/postMultipart';

/** Uploads a meet's cover photo into the sports folder; resolves to its address, or fails with the server's words. */
export const uploadMeetCover = (file: File): Promise<string> => uploadFolderPicture(file, 'sports', 'cover.jpg');
