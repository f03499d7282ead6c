import { useApolloClient, type ApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useCallback, useState } from 'react';
import { newLocalId } from '@/core/sync/hooks/localId';
import {
  DELETE_LESSON_KEY_POINTS,
  DELETE_LESSON_SUMMARY,
  GENERATE_LESSON_KEY_POINTS,
  GENERATE_LESSON_SUMMARY,
  SAVE_LESSON_KEY_POINTS,
  SAVE_LESSON_SUMMARY,
  type GenerateInput,
  type SaveKeyPointsInput,
  type SaveSummaryInput,
} from '../api/lessonAids';
import type { LessonKeyPoints, LessonSummary } from '../utils/lessonAids';
import { useSelectionStore } from './useSelectionStore';
import { useTeacherTeachingOptions } from './useTeacherTeachingOptions';

type Place = { classSection: string; subject: string; term: string; weekNumber: number };
type Stored = {
  id: string;
  classSectionId?: string | null;
  subjectId?: string | null;
  termId?: string | null;
  weekNumber?: number | null;
};

interface AidKind<TRecord, TInput extends Place> {
  store: string;
  hookName: string;
  /** The field the record's content is kept in. */
  field: 'keyPoints' | 'content';
  save: TypedDocumentNode<Record<string, TRecord | null>, { input: TInput }>;
  answerField: string;
  remove: TypedDocumentNode<Record<string, unknown>, { id: string }>;
  saved: string;
  deleted: string;
}

/**
 * The study aids of one chosen class section, subject and term from their local store, saved and
 * deleted through `useOfflineSave` so they are written offline too. Shared by key points and summaries.
 */
function useLessonAids<TRecord extends { id: string }, TInput extends Place & { source: string }>(
  kind: AidKind<TRecord, TInput>,
) {
  const client = useApolloClient();
  const options = useTeacherTeachingOptions();
  const { schoolId } = options;
  const teacherId = (options.teacher?.id as string | undefined) ?? null;
  const [saving, setSaving] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const {
    isOnline,
    chosen,
    list,
    save,
    removeRecord,
    select: load,
  } = useSelectionStore<TRecord & Stored>(kind.store, kind.hookName);
  const { items } = list;

  const saveAid = useCallback(
    async (input: TInput) => {
      setSaving(true);
      try {
        const loaded = items.find(
          (r) =>
            r.classSectionId === input.classSection &&
            r.subjectId === input.subject &&
            r.termId === input.term &&
            Number(r.weekNumber) === input.weekNumber,
        );
        const content = (input as unknown as Record<string, unknown>)[kind.field];
        const record = {
          school: schoolId,
          teacher: teacherId,
          classSection: input.classSection,
          subject: input.subject,
          term: input.term,
          weekNumber: input.weekNumber,
          source: input.source,
        };
        return await save({
          mutate: () => client.mutate({ mutation: kind.save, variables: { input }, errorPolicy: 'all' }),
          pickRecord: (data) => {
            const answer = (data as Record<string, Record<string, unknown> | null> | null | undefined)?.[
              kind.answerField
            ];
            if (!answer) return null;
            return {
              ...record,
              id: answer.id as string,
              classSection: (answer.classSection as { id?: string } | null)?.id ?? input.classSection,
              [kind.field]: answer[kind.field] ?? (kind.field === 'keyPoints' ? [] : ''),
              source: answer.source ?? input.source,
              updatedAt: answer.updatedAt,
              createdAt: answer.createdAt,
            };
          },
          localRecord: { ...record, id: loaded?.id ?? newLocalId(), [kind.field]: content },
          successMessage: kind.saved,
        });
      } finally {
        setSaving(false);
      }
    },
    [client, items, kind, save, schoolId, teacherId],
  );

  const deleteAid = useCallback(
    async (id: string) => {
      setDeleting(true);
      try {
        return await removeRecord({
          id,
          successMessage: kind.deleted,
          mutate: () => client.mutate({ mutation: kind.remove, variables: { id }, errorPolicy: 'all' }),
        });
      } finally {
        setDeleting(false);
      }
    },
    [client, kind, removeRecord],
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
    items: chosen ? items : [],
    itemsLoading: chosen && list.loading,
    load,
    saveAid,
    saving,
    deleteAid,
    deleting,
  };
}

/** Runs a generation online; a failure is thrown to the editor. */
function useGenerate<T>(run: (client: ApolloClient<object>, input: GenerateInput) => Promise<T>) {
  const client = useApolloClient();
  const [generating, setGenerating] = useState(false);
  const generate = useCallback(
    async (input: GenerateInput) => {
      setGenerating(true);
      try {
        return await run(client, input);
      } finally {
        setGenerating(false);
      }
    },
    [client, run],
  );
  return { generate, generating };
}

const KEY_POINTS: AidKind<LessonKeyPoints, SaveKeyPointsInput> = {
  store: 'lesson_key_points',
  hookName: 'useTeacherLessonKeyPoints',
  field: 'keyPoints',
  save: SAVE_LESSON_KEY_POINTS as AidKind<LessonKeyPoints, SaveKeyPointsInput>['save'],
  answerField: 'saveLessonKeyPoints',
  remove: DELETE_LESSON_KEY_POINTS as AidKind<LessonKeyPoints, SaveKeyPointsInput>['remove'],
  saved: 'Key points saved',
  deleted: 'Key points deleted',
};

const SUMMARIES: AidKind<LessonSummary, SaveSummaryInput> = {
  store: 'lesson_summaries',
  hookName: 'useTeacherLessonSummary',
  field: 'content',
  save: SAVE_LESSON_SUMMARY as AidKind<LessonSummary, SaveSummaryInput>['save'],
  answerField: 'saveLessonSummary',
  remove: DELETE_LESSON_SUMMARY as AidKind<LessonSummary, SaveSummaryInput>['remove'],
  saved: 'Summary saved',
  deleted: 'Summary deleted',
};

const generateCards = async (client: ApolloClient<object>, input: GenerateInput) => {
  const { data } = await client.mutate({ mutation: GENERATE_LESSON_KEY_POINTS, variables: { input } });
  return data?.generateLessonKeyPoints?.keyPoints ?? [];
};

const generateText = async (client: ApolloClient<object>, input: GenerateInput) => {
  const { data } = await client.mutate({ mutation: GENERATE_LESSON_SUMMARY, variables: { input } });
  return data?.generateLessonSummary?.content ?? '';
};

/** A week's key points of the chosen section, subject and term; written offline too. */
export function useTeacherLessonKeyPoints() {
  const { load, saveAid, deleteAid, ...aids } = useLessonAids(KEY_POINTS);
  const { generate, generating } = useGenerate(generateCards);
  return {
    ...aids,
    loadKeyPoints: load,
    generateKeyPoints: generate,
    generating,
    saveKeyPoints: saveAid,
    deleteKeyPoints: deleteAid,
  };
}

/** A week's summary of the chosen section, subject and term; written offline too. */
export function useTeacherLessonSummary() {
  const { load, saveAid, deleteAid, ...aids } = useLessonAids(SUMMARIES);
  const { generate, generating } = useGenerate(generateText);
  return {
    ...aids,
    loadSummaries: load,
    generateSummary: generate,
    generating,
    saveSummary: saveAid,
    deleteSummary: deleteAid,
  };
}
