import { base64ToBytes } from '@/core/native/services';
import { enqueueDownload } from '@/features/downloads';
import type { LessonNoteFileData } from '../api/lessonNoteFile';

/** Saves a note's file given as Base64 through the download centre. */
export function saveLessonNoteFileBlob({ base64, filename, mimeType }: LessonNoteFileData): string {
  const blob = new Blob([base64ToBytes(base64) as Uint8Array<ArrayBuffer>], {
    type: mimeType || 'application/octet-stream',
  });
  return enqueueDownload({ kind: 'blob', blob, fileName: filename || 'lesson-note' });
}
