import { DocumentUploadError, uploadDocument } from '@/core/sync/pictures/uploadDocument';

/** A week the server found in an uploaded note file. */
export interface LessonNoteFileWeek {
  weekNumber: number;
  html?: string | null;
  topic?: string | null;
  objective?: string | null;
  assignment?: {
    questions?: Array<{ question?: string | null; questionType?: string | null; options?: string[] | null }> | null;
  } | null;
}

/** What the server answers for an uploaded note file: where it keeps it and what it read from it. */
export interface LessonNoteFileReading {
  link: string;
  fileName: string;
  kind?: string | null;
  readable?: boolean | null;
  html?: string | null;
  weeks?: LessonNoteFileWeek[] | null;
  parts?: Array<{ label?: string | null; termOrder?: number | null; weeks?: LessonNoteFileWeek[] | null }> | null;
  message?: string | null;
}

/**
 * Sends a chosen note file to the server, which stores it and reads it. Answers the reading; throws
 * an Error whose message is the one to show: "Could not reach the server…" when nothing readable
 * came back, else the server's message or "Could not upload the file.".
 */
export async function uploadLessonNoteFile(
  file: File,
  fetchImpl: typeof fetch = fetch,
): Promise<LessonNoteFileReading> {
  try {
    return (await uploadDocument('lessonNoteFile', file, { fetchImpl })) as LessonNoteFileReading;
  } catch (error) {
    if (error instanceof DocumentUploadError) throw new Error(error.message);
    throw error;
  }
}
