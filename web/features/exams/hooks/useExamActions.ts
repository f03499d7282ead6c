import { useApolloClient } from '@apollo/client';
import { useCallback } from 'react';
import { EXAM_NAME_TOO_LONG_TEXT, MAX_EXAM_NAME_LENGTH } from '@qen/contract';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_EXAM, DELETE_EXAM, UPDATE_ACTIVE_EXAM } from '../api/examOperations';
import {
  checkExamConflicts,
  graphQLErrorMessage,
  isGoneOnServer,
  isNetworkError,
  newExamEventLocalId,
  newExamLocalId,
} from '../utils/examRecords';
import { DEFAULT_EXAM_SETTINGS } from '../utils/examSettings';

export interface NewAssessment {
  name: string;
  session: string;
  term: string;
  cass: string | null;
  examCategory: 'INTERNAL' | 'ENTRANCE';
  targetClass: number | null;
  examDate: string;
}

/** The first check a new assessment fails, or null. */
export function newAssessmentProblem(exam: Pick<NewAssessment, 'name' | 'session' | 'term' | 'examDate'>) {
  if (!exam.name.trim()) return 'Assessment name is required';
  if (exam.name.trim().length > MAX_EXAM_NAME_LENGTH) return EXAM_NAME_TOO_LONG_TEXT;
  if (!exam.session) return 'Session is required';
  if (!exam.term) return 'Term is required';
  if (!exam.examDate) return 'Assessment date is required';
  return null;
}

const asDateTime = (day: string) => `${day}T00:00:00.000Z`;
const messageOf = (error: unknown, fallback: string) => graphQLErrorMessage(error) || fallback;

/** Creating, activating and deleting exams: online first, the change log when no answer comes. */
export function useExamActions(online: boolean) {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => String(state.school.school?.id ?? ''));

  const saveLocally = useCallback(
    async (exam: NewAssessment) => {
      const now = Date.now();
      const examId = newExamLocalId(now);
      const eventId = newExamEventLocalId(now);
      const name = exam.name.trim();
      await DB.put(
        'events',
        {
          id: eventId,
          schoolId,
          title: name,
          description: `Assessment window for ${name}`,
          type: 'EXAM',
          category: 'ASSESSMENT',
          startDate: asDateTime(exam.examDate),
          endDate: asDateTime(exam.examDate),
          termId: exam.term,
          ref: { id: examId, model: 'Exam' },
          createdBy: { id: schoolId, model: 'School' },
        },
        true,
      );
      await DB.put(
        'exams',
        {
          id: examId,
          name,
          schoolId,
          session: exam.session,
          term: exam.term,
          cassId: exam.cass,
          examCategory: exam.examCategory || 'INTERNAL',
          targetClass: exam.targetClass,
          // The event points at the exam (ref.id), which is how the list finds it. Were the exam to
          // point back by the event's temporary id too, each push would wait for the other forever.
          eventId: null,
          settings: DEFAULT_EXAM_SETTINGS,
          acceptResponses: true,
          isFinalized: false,
          updatedAt: new Date(now).toISOString(),
        },
        true,
      );
    },
    [schoolId],
  );

  /** True when the exam was saved, on the server or locally. */
  const createExam = useCallback(
    async (exam: NewAssessment): Promise<boolean> => {
      const problem =
        newAssessmentProblem(exam) ??
        (await checkExamConflicts({ name: exam.name, termId: exam.term, cassId: exam.cass }));
      if (problem) {
        notify('error', problem);
        return false;
      }
      const local = async (message: string) => {
        try {
          await saveLocally(exam);
          notify('info', message);
          return true;
        } catch (failure) {
          notify('error', messageOf(failure, 'Failed to create assessment'));
          return false;
        }
      };
      if (!online) return local('Saved offline — will sync when online');
      try {
        const { data } = await client.mutate({
          mutation: CREATE_EXAM,
          variables: {
            input: {
              name: exam.name.trim(),
              school: schoolId,
              session: exam.session,
              term: exam.term,
              cass: exam.cass,
              examCategory: exam.examCategory || 'INTERNAL',
              targetClass: exam.targetClass,
              event: { startDate: asDateTime(exam.examDate), endDate: asDateTime(exam.examDate) },
              settings: DEFAULT_EXAM_SETTINGS,
            },
          },
        });
        const { event, ...created } = data!.createExam;
        await DB.put('exams', { ...created, eventId: created.eventId ?? event?.id ?? null }, false);
        if (event) await DB.put('events', event, false);
        notify('success', 'Assessment created');
        return true;
      } catch (failure) {
        if (isNetworkError(failure)) return local('Network error — saved offline');
        notify('error', messageOf(failure, 'Failed to create assessment'));
        return false;
      }
    },
    [client, notify, online, saveLocally, schoolId],
  );

  const toggleActive = useCallback(
    async (exam: { id: string; acceptResponses?: unknown }) => {
      if (!online) {
        notify('error', 'Activating an exam requires an internet connection.');
        return;
      }
      try {
        const { data } = await client.mutate({
          mutation: UPDATE_ACTIVE_EXAM,
          variables: { input: { id: exam.id, status: !exam.acceptResponses } },
        });
        const answer = data!.updateActiveExam;
        const stored = await DB.get('exams', exam.id).catch(() => null);
        if (stored) {
          await DB.put(
            'exams',
            { ...stored, acceptResponses: answer.acceptResponses, updatedAt: answer.updatedAt },
            false,
          );
        }
        await engine.syncOne('exams').catch(() => undefined);
        notify('success', answer.acceptResponses ? 'Exam activated' : 'Exam deactivated');
      } catch (failure) {
        notify('error', messageOf(failure, 'Failed to update active status'));
      }
    },
    [client, engine, notify, online],
  );

  const deleteExam = useCallback(
    async (examId: string) => {
      let eventId: string | null = null;
      try {
        const stored = await DB.get('exams', examId);
        eventId = (stored?.eventId as string | undefined) ?? null;
      } catch (failure) {
        console.warn('[Exams] Could not find exam for event cleanup:', failure);
      }
      const removeLocally = async () => {
        await DB.remove('exams', examId);
        if (eventId) {
          await DB.remove('events', eventId).catch((failure: unknown) =>
            console.warn('[Exams] Could not remove linked event:', failure),
          );
        }
      };
      try {
        // Offline the local removal queues the deletion for the next sync, so it is done as far as
        // this computer goes; only a call that was sent and went unanswered is worth a warning.
        if (online) await client.mutate({ mutation: DELETE_EXAM, variables: { id: examId } });
        await removeLocally();
        notify('success', 'Assessment deleted');
      } catch (failure) {
        if (isNetworkError(failure)) {
          await removeLocally();
          notify('error', 'Deleted locally — will sync when online');
        } else if (isGoneOnServer(failure)) {
          await removeLocally();
          notify('success', 'Assessment deleted');
        } else {
          notify('error', messageOf(failure, 'Failed to delete assessment'));
        }
      }
    },
    [client, notify, online],
  );

  return { createExam, toggleActive, deleteExam };
}
