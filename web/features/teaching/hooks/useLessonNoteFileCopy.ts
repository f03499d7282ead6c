import { useApolloClient, type ApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import { fetchLessonNoteFile, type LessonNoteFileData } from '../api/lessonNoteFile';
import { saveLessonNoteFileBlob } from '../utils/saveLessonNoteFile';

const STORE = 'lesson_note_files';

export const COPY_NOT_FETCHED = "The file couldn't be fetched. It needs a connection the first time; try again.";
export const COPY_NOT_REMOVED = "The copy couldn't be removed. Try again.";

/** Whether this computer keeps a copy of the note's file taken from this very URL; false on any doubt. */
export async function hasKeptLessonNoteFile(noteId: string, url: string | null | undefined): Promise<boolean> {
  if (!noteId || !url) return false;
  try {
    const row = await DB.get(STORE, noteId);
    return !!row && !row._decryptionFailed && row.url === url;
  } catch {
    return false;
  }
}

/** Fetches the note's file and keeps it on this computer (sealed like the rest of the store, never queued). */
export async function keepLessonNoteFile(
  client: ApolloClient<object>,
  noteId: string,
  url: string,
): Promise<LessonNoteFileData> {
  const file = await fetchLessonNoteFile(client, noteId);
  await DB.put(
    STORE,
    {
      id: noteId,
      url,
      fileName: file.filename ?? null,
      mimeType: file.mimeType ?? null,
      size: file.base64.length,
      data: file.base64,
    },
    false,
  );
  return file;
}

/** The kept copy's file when it is readable, else null (a missing row, another URL, a seal that fails). */
async function keptFile(noteId: string, url: string): Promise<LessonNoteFileData | null> {
  if (!(await hasKeptLessonNoteFile(noteId, url))) return null;
  try {
    const row = await DB.get(STORE, noteId);
    if (!row || row._decryptionFailed || typeof row.data !== 'string' || !row.data) return null;
    return { base64: row.data, filename: row.fileName as string | null, mimeType: row.mimeType as string | null };
  } catch {
    return null;
  }
}

export type FileCopyAction = 'open' | 'keep' | null;

/**
 * The "Open file" button and "Keep a copy on this computer" box of a note's attached file. A kept
 * copy opens without the server; it belongs to one URL, so after the file is replaced it no longer
 * counts and opening asks the server again.
 */
export function useLessonNoteFileCopy(noteId: string | null | undefined, url: string | null | undefined) {
  const client = useApolloClient();
  const [hasCopy, setHasCopy] = useState(false);
  const [busy, setBusy] = useState<FileCopyAction>(null);
  const [error, setError] = useState<string | null>(null);
  // The inputs an answer was asked for; a check overtaken by another note or URL is dropped.
  const asked = useRef('');

  useEffect(() => {
    setError(null);
    const key = `${noteId ?? ''}\n${url ?? ''}`;
    asked.current = key;
    if (!noteId || !url) {
      setHasCopy(false);
      return;
    }
    void hasKeptLessonNoteFile(noteId, url).then((kept) => {
      if (asked.current === key) setHasCopy(kept);
    });
  }, [noteId, url]);

  const open = useCallback(async () => {
    if (!noteId || !url) return;
    setBusy('open');
    setError(null);
    try {
      const file = (await keptFile(noteId, url)) ?? (await fetchLessonNoteFile(client, noteId));
      saveLessonNoteFileBlob(file);
    } catch {
      setError(COPY_NOT_FETCHED);
    } finally {
      setBusy(null);
    }
  }, [client, noteId, url]);

  const setKeep = useCallback(
    async (keep: boolean) => {
      if (!noteId || !url) return;
      setBusy('keep');
      setError(null);
      try {
        if (keep) await keepLessonNoteFile(client, noteId, url);
        else await DB.removeMany(STORE, [noteId]);
        setHasCopy(keep);
      } catch {
        setError(keep ? COPY_NOT_FETCHED : COPY_NOT_REMOVED);
      } finally {
        setBusy(null);
      }
    },
    [client, noteId, url],
  );

  return { hasCopy, busy, error, open, setKeep };
}
