/**
 * The school calendar as both event screens use it: the local events and terms, and saving and
 * deleting an event, server first while online and through the change log while offline.
 */
import { useApolloClient } from '@apollo/client';
import { useCallback, useMemo, useState } from 'react';
import { failureMessage, failureOf, isNotFoundFailure, OFFLINE_SUFFIX } from '@/core/app/save/saveOutcome';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_EVENT, DELETE_EVENT, UPDATE_EVENT, type EventAnswers } from '../api/events';
import type { SchoolEvent } from '../types';
import {
  END_BEFORE_START,
  NO_AUDIENCE,
  shownEvents,
  toEventInput,
  toSchoolEvent,
  type EventFormValues,
} from '../utils/eventInput';
import { isExamEntry } from '../utils/eventLabels';

interface TermRow {
  id: string;
  name?: string | null;
  start?: string | null;
  end?: string | null;
  _deleted?: boolean | number;
}

export const EXAM_ENTRY_DELETE = 'This event belongs to an exam. Delete the exam instead.';

/** A random UUID where the platform has one, else "event_" and the time. */
const newEventId = () =>
  typeof globalThis.crypto?.randomUUID === 'function' ? globalThis.crypto.randomUUID() : `event_${Date.now()}`;

export function useEvents() {
  const client = useApolloClient();
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const school = useAppSelector((state) => state.school.school);
  const schoolId = typeof school?.id === 'string' ? school.id : '';
  const eventsRead = useLoadFromDB<SchoolEvent>({ store: 'events', pageSize: 5000, orderBy: 'start_date DESC' });
  const termsRead = useLoadFromDB<TermRow>({ store: 'terms', pageSize: 200, orderBy: 'start ASC' });
  const { reload } = eventsRead;
  const { save } = useOfflineSave({ store: 'events', reload });
  const [isSaving, setIsSaving] = useState(false);
  const [deletingId, setDeletingId] = useState<string | null>(null);

  const events = useMemo(() => shownEvents(eventsRead.items), [eventsRead.items]);
  const terms = useMemo(() => termsRead.items.filter((t) => !t._deleted), [termsRead.items]);
  const termName = useCallback(
    (termId: string | null | undefined) => terms.find((t) => t.id === termId)?.name ?? '',
    [terms],
  );

  const saveEvent = useCallback(
    async (values: EventFormValues, editing: SchoolEvent | null): Promise<boolean> => {
      if (values.endDate && values.endDate < values.startDate) {
        notify('error', `${END_BEFORE_START}.`);
        return false;
      }
      if (values.audience.length === 0) {
        notify('error', `${NO_AUDIENCE}.`);
        return false;
      }
      const input = toEventInput(values);
      const term = values.termId || null;
      const field = editing ? 'updateEvent' : 'createEvent';
      setIsSaving(true);
      try {
        const saved = await save<EventAnswers>({
          mutate: (withLinks) =>
            client.mutate<EventAnswers>({
              mutation: editing ? UPDATE_EVENT : CREATE_EVENT,
              variables: {
                input: withLinks(
                  editing
                    ? { ...input, id: editing.id, term }
                    : { ...input, school: schoolId, ...(term ? { term } : {}) },
                ),
              },
              errorPolicy: 'all',
            }),
          pickRecord: (data) => {
            const answer = data?.[field];
            return answer ? (toSchoolEvent(answer, schoolId) as unknown as DataRecord) : null;
          },
          localRecord: {
            ...toSchoolEvent({ ...input, ref: editing?.ref ?? undefined }, schoolId, {
              id: editing?.id ?? newEventId(),
              termId: term,
            }),
          } as unknown as DataRecord,
          successMessage: editing ? 'Event updated' : 'Event created',
        });
        return Boolean(saved);
      } finally {
        setIsSaving(false);
      }
    },
    [client, notify, save, schoolId],
  );

  const removeEvent = useCallback(
    async (event: SchoolEvent): Promise<boolean> => {
      if (!event.id) return false;
      if (isExamEntry(event)) {
        notify('error', EXAM_ENTRY_DELETE);
        return false;
      }
      setDeletingId(event.id);
      try {
        if (isOnline) {
          const outcome = await client
            .mutate({ mutation: DELETE_EVENT, variables: { id: event.id }, errorPolicy: 'all' })
            .then((result) => failureOf(result, null))
            .catch((thrown: unknown) => failureOf(undefined, thrown ?? {}));
          if (outcome && !isNotFoundFailure(outcome)) {
            notify('error', failureMessage(outcome, 'Failed to delete event'));
            return false;
          }
          // The server already has it gone: nothing is queued, and any change waiting for it is done.
          await DB.records.removeMany('events', [event.id]);
          notify('success', 'Event deleted');
        } else {
          await DB.records.remove('events', event.id);
          notify('success', `Event deleted${OFFLINE_SUFFIX}`);
        }
        await reload();
        return true;
      } catch (error) {
        notify('error', errorText(error, 'Failed to delete event'));
        return false;
      } finally {
        setDeletingId(null);
      }
    },
    [client, isOnline, notify, reload],
  );

  return {
    events,
    loading: eventsRead.loading,
    reload,
    terms,
    termName,
    saveEvent,
    isSaving,
    removeEvent,
    deletingId,
    school,
  };
}
