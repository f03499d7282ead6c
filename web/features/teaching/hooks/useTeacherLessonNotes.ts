import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { DB } from '@/core/data/DB';
import { newLocalId } from '@/core/sync/hooks/localId';
import {
  CREATE_LESSON_NOTE,
  DELETE_LESSON_NOTE,
  IMPORT_LESSON_NOTES,
  RESOLVE_LESSON_NOTE_FLAG,
  UPDATE_LESSON_NOTE,
} from '../api/lessonNotes';
import { FILL_SCHEME_WEEKS, SCHEME_WEEKS_TO_FILL, type FillSchemeWeeksInput } from '../api/schemeFill';
import type { FillSchemeResult, LessonNote, LessonNoteDraft, LocalLessonNote, SchemeFillStatus } from '../types';
import { toLocalLessonNote } from '../utils/lessonNotes';
import type { ImportCounts, ImportLessonNotesInput } from '../utils/lessonNoteImport';
import { useSelectionStore } from './useSelectionStore';
import { useTeacherTeachingOptions } from './useTeacherTeachingOptions';

const STORE = 'lesson_notes';

export type { NoteSelection } from './useSelectionStore';

/**
 * The notes of one chosen class section, subject and term from the local store, and every
 * teacher-side lesson-note operation: saving and deleting (which also work offline), clearing a
 * flag, and reading and filling the scheme of work of the week being written.
 */
export function useTeacherLessonNotes() {
  const client = useApolloClient();
  const options = useTeacherTeachingOptions();
  const { schoolId } = options;
  const teacherId = (options.teacher?.id as string | undefined) ?? null;
  const [saving, setSaving] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [resolvingFlag, setResolvingFlag] = useState(false);
  const { isOnline, chosen, list, save, removeRecord, select } = useSelectionStore<LocalLessonNote>(
    STORE,
    'useTeacherLessonNotes',
  );
  const { reload } = list;
  const loadNotes = select;

  const toLocal = useCallback(
    (note: LessonNote | null | undefined) => (note ? toLocalLessonNote(note, schoolId, teacherId) : null),
    [schoolId, teacherId],
  );

  /** Saves a note (an edit when it has an id); answers what the save hook answers, false on failure. */
  const saveNote = useCallback(
    async (note: LessonNoteDraft) => {
      setSaving(true);
      try {
        if ('id' in note) {
          return await save({
            mutate: () =>
              client.mutate({
                mutation: UPDATE_LESSON_NOTE,
                variables: { input: { id: note.id, content: note.content } },
                errorPolicy: 'all',
              }),
            pickRecord: (data) => toLocal(data?.updateLessonNote),
            localRecord: { id: note.id, content: note.content },
            successMessage: 'Note saved',
          });
        }
        const { schemeOfWorkWeek, ...input } = note;
        return await save({
          mutate: () => client.mutate({ mutation: CREATE_LESSON_NOTE, variables: { input }, errorPolicy: 'all' }),
          pickRecord: (data) => toLocal(data?.createLessonNote),
          localRecord: {
            id: newLocalId(),
            school: note.school,
            teacher: teacherId,
            classSection: note.classSection,
            subject: note.subject,
            term: note.term,
            schemeOfWorkWeek: schemeOfWorkWeek ?? null,
            weekNumber: note.weekNumber ?? null,
            content: note.content,
          },
          successMessage: 'Note saved',
        });
      } finally {
        setSaving(false);
      }
    },
    [client, save, teacherId, toLocal],
  );

  const deleteNote = useCallback(
    async (id: string) => {
      setDeleting(true);
      try {
        return await removeRecord({
          id,
          successMessage: 'Note deleted',
          mutate: () => client.mutate({ mutation: DELETE_LESSON_NOTE, variables: { id }, errorPolicy: 'all' }),
        });
      } finally {
        setDeleting(false);
      }
    },
    [client, removeRecord],
  );

  /** Clears a flag on the server (online only; a failure is thrown), then keeps the answer locally. */
  const resolveFlag = useCallback(
    async (id: string, flagId: string) => {
      setResolvingFlag(true);
      try {
        const { data } = await client.mutate({ mutation: RESOLVE_LESSON_NOTE_FLAG, variables: { id, flagId } });
        const local = toLocal(data?.resolveLessonNoteFlag);
        if (local) await DB.put(STORE, local, false).catch(() => undefined);
        await reload();
        return data?.resolveLessonNoteFlag ?? null;
      } finally {
        setResolvingFlag(false);
      }
    },
    [client, reload, toLocal],
  );

  /**
   * Imports the notes of an uploaded file (online only; a failure is thrown); the saved notes are
   * kept locally as the server's copies. Answers the counts the summary shows.
   */
  const importNotes = useCallback(
    async (input: ImportLessonNotesInput): Promise<ImportCounts> => {
      const { data } = await client.mutate({ mutation: IMPORT_LESSON_NOTES, variables: { input } });
      const answer = data?.importLessonNotes;
      const saved = answer?.saved ?? [];
      for (const note of saved) {
        const local = toLocal(note);
        if (local) await DB.put(STORE, local, false).catch(() => undefined);
      }
      await reload();
      return {
        saved: saved.length,
        skipped: answer?.skipped ?? 0,
        assignmentsCreated: answer?.assignmentsCreated ?? 0,
        assignmentsSkipped: answer?.assignmentsSkipped ?? 0,
        assignmentNote: answer?.assignmentNote ?? null,
      };
    },
    [client, reload, toLocal],
  );

  /** The scheme-of-work state of a subject, level and term; null offline, when incomplete or on failure. */
  const loadSchemeFill = useCallback(
    async ({
      subject,
      classGrade,
      term,
    }: {
      subject?: string | null;
      classGrade?: number | null;
      term?: string | null;
    }) => {
      if (!subject || classGrade === null || classGrade === undefined || !term || !isOnline) return null;
      try {
        const { data } = await client.query({
          query: SCHEME_WEEKS_TO_FILL,
          variables: { subject, classGrade: Math.trunc(Number(classGrade)), term },
          fetchPolicy: 'network-only',
        });
        return (data?.schemeWeeksToFill as SchemeFillStatus | null) ?? null;
      } catch (error) {
        console.error('[useTeacherLessonNotes] scheme weeks to fill failed:', error);
        return null;
      }
    },
    [client, isOnline],
  );

  /** Fills empty scheme-of-work weeks; a failure is thrown to the caller. */
  const fillScheme = useCallback(
    async (input: FillSchemeWeeksInput): Promise<FillSchemeResult> => {
      const { data } = await client.mutate({
        mutation: FILL_SCHEME_WEEKS,
        variables: { input: { ...input, classGrade: Math.trunc(Number(input.classGrade)) } },
      });
      return data?.fillSchemeWeeks ?? { filled: [], skipped: [], status: null };
    },
    [client],
  );

  return {
    isOnline,
    teacher: options.teacher,
    schoolId,
    refLoading: options.refLoading,
    subjects: options.subjects,
    terms: options.terms,
    currentTermId: options.currentTermId,
    sectionsForSubject: options.sectionsForSubject,
    notes: chosen ? list.items : [],
    notesLoading: chosen && list.loading,
    loadNotes,
    saveNote,
    saving,
    deleteNote,
    deleting,
    resolveFlag,
    resolvingFlag,
    importNotes,
    loadSchemeFill,
    fillScheme,
  };
}
