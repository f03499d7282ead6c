import { WEBSITE_LIST_LIMITS } from '@qen/contract';
import { errorText } from '@/core/data/errors';
import type { WebsitePhoto } from '../api/websiteOperations';
import { UPLOAD_FAILED } from './uploadWebsiteImage';
import { photosToUpload } from './websiteRules';

export interface PhotoUploadSteps {
  upload: (file: File) => Promise<string>;
  /** Told each failed file's message; the others still go. */
  onFailure: (message: string) => void;
  /** Told how many files are still to go, at the start and after every file. */
  onRemaining: (count: number) => void;
}

/**
 * Uploads the chosen files there is room for in an album, one after another, and answers the photos
 * of those that worked (each with an empty caption).
 */
export async function uploadAlbumPhotos(
  chosen: readonly File[],
  inAlbum: number,
  steps: PhotoUploadSteps,
): Promise<WebsitePhoto[]> {
  const files = photosToUpload(chosen, inAlbum);
  const photos: WebsitePhoto[] = [];
  steps.onRemaining(files.length);
  for (const [index, file] of files.entries()) {
    try {
      photos.push({ url: await steps.upload(file), caption: '' });
    } catch (error) {
      steps.onFailure(errorText(error, UPLOAD_FAILED));
    }
    steps.onRemaining(files.length - index - 1);
  }
  return photos;
}

/** An album's photos after adding some: cut to the album's limit. */
export const withPhotos = (photos: readonly WebsitePhoto[], added: readonly WebsitePhoto[]): WebsitePhoto[] =>
  [...photos, ...added].slice(0, WEBSITE_LIST_LIMITS.albumPhotos);
