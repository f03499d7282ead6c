import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { errorText } from '@/core/data/errors';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import {
  CREATE_SESSION,
  CREATE_TERM,
  DELETE_SESSION,
  DELETE_TERM,
  GET_SESSIONS,
  SESSION_UPDATE,
  TERM_UPDATE,
} from '../api/sessionOperations';
import type { EducationSystem } from '../utils/educationSystem';
import {
  normaliseSession,
  normaliseTerm,
  sessionSavedText,
  termInput,
  termProblem,
  withoutTerm,
  withSavedTerm,
  type ManagedSession,
} from '../utils/sessionManagement';

/** The four kinds of action; each marks one item busy at a time, the one last started. */
export type SessionActionKind = 'saveSession' | 'deleteSession' | 'saveTerm' | 'deleteTerm';
type Busy = Record<SessionActionKind, string | null>;

const IDLE: Busy = { saveSession: null, deleteSession: null, saveTerm: null, deleteTerm: null };

/** The key a term's busy mark is kept under. */
export const termKey = (sessionId: string, index: number) => `${sessionId}:${index}`;

const deletePrompt = (what: 'Session' | 'Term') =>
  confirmDialog(`Delete ${what}? This action can't be reversed`, { confirmLabel: 'Ok' });

/**
 * The session manager's server calls: the list, creating, saving and deleting sessions and terms.
 * Answers go into the state store's session list (which writes the local stores too); the
 * screen's working copy follows that list.
 */
export function useSessionActions() {
  const client = useApolloClient();
  const dispatch = useAppDispatch();
  const notify = useNotify();
  const school = useAppSelector((state) => state.school.school);
  const stored = useAppSelector((state) => state.school.sessions) as unknown as Array<Record<string, unknown>>;
  const [busy, setBusy] = useState<Busy>(IDLE);
  const [fetching, setFetching] = useState(false);
  const [fetchError, setFetchError] = useState<unknown>(null);
  const schoolId = String(school?.id ?? '');

  const run = useCallback(async (kind: SessionActionKind, key: string, action: () => Promise<void>) => {
    setBusy((current) => ({ ...current, [kind]: key }));
    try {
      await action();
    } finally {
      setBusy((current) => (current[kind] === key ? { ...current, [kind]: null } : current));
    }
  }, []);

  const storedSession = useCallback(
    (id: string) => {
      const record = stored.find((session) => session.id === id);
      return record ? normaliseSession(record) : null;
    },
    [stored],
  );

  /** The school record's active session follows a saved session that is active. */
  const keepSchoolSession = useCallback(
    (session: ManagedSession) => {
      if (session.isActive) dispatch(schoolActions.setSchool({ id: school?.id, session }));
    },
    [dispatch, school?.id],
  );

  const fetchSessions = useCallback(async () => {
    setFetching(true);
    setFetchError(null);
    try {
      const { data } = await client.query({
        query: GET_SESSIONS,
        variables: { input: { school: schoolId } },
        fetchPolicy: 'network-only',
      });
      dispatch(schoolActions.setSessions(data.sessions.items));
      dispatch(resetNotification());
    } catch (error) {
      setFetchError(error);
      notify('error', errorText(error, 'Failed to fetch sessions'));
    } finally {
      setFetching(false);
    }
  }, [client, dispatch, notify, schoolId]);

  const createSession = useCallback(
    async (year: number, description: string, system: EducationSystem | null): Promise<boolean> => {
      try {
        const { data } = await client.mutate({
          mutation: CREATE_SESSION,
          variables: { input: { school: schoolId, year, description, ...(system ? { system } : {}) } },
        });
        if (!data) throw new Error('Failed to create session');
        dispatch(schoolActions.setSessions([data.createSession, ...stored]));
        if (system) dispatch(schoolActions.setSchool({ id: school?.id, educationSystem: system }));
        notify('success', 'Session created');
        return true;
      } catch (error) {
        notify('error', errorText(error, 'Failed to create session'));
        return false;
      }
    },
    [client, dispatch, notify, school?.id, schoolId, stored],
  );

  const saveSession = useCallback(
    (session: ManagedSession) =>
      run('saveSession', session.id, async () => {
        try {
          const { data } = await client.mutate({
            mutation: SESSION_UPDATE,
            variables: {
              input: {
                id: session.id,
                description: session.description ?? null,
                currentTerm: session.currentTerm ?? 0,
                isActive: session.isActive ?? false,
                year: session.year,
              },
            },
          });
          if (!data) throw new Error('Failed to update session');
          const saved = normaliseSession(data.sessionUpdate);
          let text = 'Session updated';
          if (saved.isActive) {
            keepSchoolSession(saved);
            const previous = stored.find((other) => other.id !== saved.id && other.isActive === true);
            if (previous) {
              dispatch(schoolActions.updateSession({ ...previous, isActive: false }));
              text = sessionSavedText(saved, normaliseSession(previous));
            }
          }
          dispatch(schoolActions.updateSession(data.sessionUpdate));
          notify('success', text);
        } catch (error) {
          // What was typed stays in the working copy, so a refused save can be tried again.
          notify('error', errorText(error, 'Failed to update session'));
        }
      }),
    [client, dispatch, keepSchoolSession, notify, run, stored],
  );

  const deleteSession = useCallback(
    async (session: ManagedSession) => {
      if (!(await deletePrompt('Session'))) return;
      await run('deleteSession', session.id, async () => {
        try {
          await client.mutate({ mutation: DELETE_SESSION, variables: { id: session.id } });
        } catch (error) {
          if (!isNotFoundFailure({ error, errors: [] })) {
            notify('error', errorText(error, 'Failed to delete session'));
            return;
          }
        }
        dispatch(schoolActions.deleteSession(session.id));
        notify('success', 'Session deleted');
      });
    },
    [client, dispatch, notify, run],
  );

  const saveTerm = useCallback(
    async (session: ManagedSession, index: number) => {
      const term = session.terms[index];
      const problem = termProblem(term);
      if (problem) {
        notify('error', problem);
        return;
      }
      const creating = !term.id;
      await run('saveTerm', termKey(session.id, index), async () => {
        try {
          const input = termInput(term, session.id);
          const { data } = creating
            ? await client.mutate({ mutation: CREATE_TERM, variables: { input } })
            : await client.mutate({ mutation: TERM_UPDATE, variables: { input } });
          const answer = data && ('createTerm' in data ? data.createTerm : data.termUpdate);
          if (!answer) throw new Error(creating ? 'Failed to create term' : 'Failed to update term');
          const base = storedSession(session.id) ?? session;
          const updated = withSavedTerm(base, normaliseTerm(answer));
          keepSchoolSession(updated);
          dispatch(schoolActions.updateSession({ ...updated }));
          notify('success', creating ? 'Term created' : 'Term updated');
        } catch (error) {
          notify('error', errorText(error, creating ? 'Failed to create term' : 'Failed to update term'));
        }
      });
    },
    [client, dispatch, keepSchoolSession, notify, run, storedSession],
  );

  /** Deletes a term once confirmed: a saved one on the server, an unsaved one only by `dropUnsaved`. */
  const deleteTerm = useCallback(
    async (session: ManagedSession, index: number, dropUnsaved: () => void) => {
      const termId = session.terms[index]?.id;
      if (!(await deletePrompt('Term'))) return;
      if (!termId) {
        dropUnsaved();
        return;
      }
      await run('deleteTerm', termKey(session.id, index), async () => {
        try {
          await client.mutate({ mutation: DELETE_TERM, variables: { id: termId } });
        } catch (error) {
          if (!isNotFoundFailure({ error, errors: [] })) {
            notify('error', errorText(error, 'Failed to delete term'));
            return;
          }
        }
        const base = storedSession(session.id) ?? session;
        const at = base.terms.findIndex((candidate) => candidate.id === termId);
        const updated = at >= 0 ? withoutTerm(base, at) : base;
        keepSchoolSession(updated);
        dispatch(schoolActions.updateSession({ ...updated }));
        notify('success', 'Term deleted');
      });
    },
    [client, dispatch, keepSchoolSession, notify, run, storedSession],
  );

  return {
    stored,
    busy,
    fetching,
    fetchError,
    fetchSessions,
    createSession,
    saveSession,
    deleteSession,
    saveTerm,
    deleteTerm,
  };
}
