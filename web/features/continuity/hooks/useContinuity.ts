import { useApolloClient } from '@apollo/client';
import type { ContinuityLogKind, ContinuityPhase, ContinuityStatus } from '@qen/contract';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { answerFailure, failureMessage, useNotify } from '@/core/ui/compact/kitHelpers';
import {
  ADD_CONTINUITY_CHECKLIST_ITEM,
  ADD_CONTINUITY_NOTE,
  CONTINUITY_CHECKLIST_TEMPLATE,
  CONTINUITY_INCIDENTS,
  MY_CONTINUITY_ACCESS,
  SET_CONTINUITY_CHECKLIST_ITEM,
  SET_CONTINUITY_STATUS,
  START_CONTINUITY_INCIDENT,
  UPDATE_CONTINUITY_INCIDENT,
} from '../api/continuityOperations';
import type { ContinuityAccess, Incident, StartInput, TemplateKind, UpdateInput } from '../types';
import {
  addLocalItem,
  addLocalNote,
  localRecordOf,
  normaliseIncident,
  setLocalStatus,
  startLocalIncident,
  tickLocalItem,
  updateLocalIncident,
} from '../utils/incidentActions';
import { readStoredAccess, readStoredTemplate, storeAccess, storeTemplate } from '../utils/storedCopies';

export const CONTINUITY_STORE = 'continuity_incidents';
export const LOCAL_SAVE_SUFFIX = '. Saved on this computer. It is sent to the server with the next sync.';
const COULD_NOT_SAVE = 'Could not save.';
const CLOSED_TEXT = 'This incident is closed; it takes no more changes.';

export interface ContinuityActions {
  start: (input: StartInput) => Promise<Incident | null>;
  addNote: (incident: Incident, text: string, kind?: ContinuityLogKind) => Promise<Incident | null>;
  tick: (incident: Incident, key: string, done: boolean, note?: string | null) => Promise<Incident | null>;
  addItem: (incident: Incident, label: string, phase: ContinuityPhase) => Promise<Incident | null>;
  setStatus: (incident: Incident, status: ContinuityStatus, summary?: string | null) => Promise<Incident | null>;
  update: (incident: Incident, input: UpdateInput) => Promise<Incident | null>;
}

export interface ContinuityState {
  incidents: Incident[];
  loading: boolean;
  error: string | null;
  reload: () => void;
  isOnline: boolean;
  canManage: boolean;
  template: TemplateKind[] | null;
  actions: ContinuityActions;
}

const statusMessage = (status: ContinuityStatus) => (status === 'CLOSED' ? 'Incident closed' : 'Recovery started');

/** Access and template: the stored copies first, then the server's answers while online. */
function useAccessAndTemplate(suffix: string, online: boolean) {
  const client = useApolloClient();
  const [access, setAccess] = useState<ContinuityAccess | null>(() => readStoredAccess(suffix));
  const [template, setTemplate] = useState<TemplateKind[] | null>(() => readStoredTemplate(suffix));
  useEffect(() => {
    setAccess(readStoredAccess(suffix));
    setTemplate(readStoredTemplate(suffix));
  }, [suffix]);
  useEffect(() => {
    if (!online) return undefined;
    let current = true;
    void (async () => {
      try {
        const answer = await client.query({ query: MY_CONTINUITY_ACCESS, fetchPolicy: 'no-cache' });
        if (!current || !answer.data?.myContinuityAccess) return;
        setAccess(answer.data.myContinuityAccess);
        storeAccess(suffix, answer.data.myContinuityAccess);
        const kinds = await client.query({ query: CONTINUITY_CHECKLIST_TEMPLATE, fetchPolicy: 'no-cache' });
        if (!current || !kinds.data?.continuityChecklistTemplate) return;
        setTemplate(kinds.data.continuityChecklistTemplate);
        storeTemplate(suffix, kinds.data.continuityChecklistTemplate);
      } catch {
        // The stored copies stand until the server answers.
      }
    })();
    return () => {
      current = false;
    };
  }, [client, online, suffix]);
  return { access, template };
}

/** The server's incidents for staff (not local mode). */
function useServerIncidents(enabled: boolean) {
  const client = useApolloClient();
  const [state, setState] = useState<{ incidents: Incident[]; loading: boolean; error: string | null }>({
    incidents: [],
    loading: enabled,
    error: null,
  });
  const [round, setRound] = useState(0);
  useEffect(() => {
    if (!enabled) return undefined;
    let current = true;
    setState((s) => ({ ...s, loading: true }));
    client.query({ query: CONTINUITY_INCIDENTS, variables: { limit: 200 }, fetchPolicy: 'no-cache' }).then(
      (answer) => {
        if (!current) return;
        const message = failureMessage({ errors: answer.errors });
        setState({ incidents: answer.data?.continuityIncidents ?? [], loading: false, error: message ?? null });
      },
      (error: unknown) => {
        if (current) setState({ incidents: [], loading: false, error: failureMessage({ error }) ?? COULD_NOT_SAVE });
      },
    );
    return () => {
      current = false;
    };
  }, [client, enabled, round]);
  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { ...state, reload };
}

/**
 * The incidents and what can be done with them. In local mode (the administrator) incidents live in
 * the local store and every action writes the whole record there, dirty, for the next sync; for
 * staff they come from the server and each action runs its mutation.
 */
export function useContinuity({ local }: { local: boolean }): ContinuityState {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => state.school.school?.id) as string | undefined;
  const suffix = schoolId ?? 'staff';
  const { access, template } = useAccessAndTemplate(suffix, isOnline);

  const stored = useLoadFromDB({ store: CONTINUITY_STORE, orderBy: 'started_at DESC', pageSize: 500, enabled: local });
  const server = useServerIncidents(!local);
  const { save } = useOfflineSave({ store: CONTINUITY_STORE, reload: stored.reload });

  const incidents = useMemo(
    () =>
      local
        ? (stored.items as Array<Record<string, unknown>>).filter((r) => !r._deleted).map(normaliseIncident)
        : server.incidents,
    [local, stored.items, server.incidents],
  );

  // Saves run one after another, each on the record as last written, so two quick changes (two
  // ticks, say) never write over each other with copies taken before either was saved.
  const queue = useRef<Promise<unknown>>(Promise.resolve());
  const saveLocal = useCallback(
    (shown: Incident | null, change: (current: Incident) => Incident, message: string): Promise<Incident | null> => {
      const run = async () => {
        const stored = shown ? await DB.records.get(CONTINUITY_STORE, shown.id).catch(() => null) : null;
        const current = stored ? normaliseIncident(stored as Record<string, unknown>) : (shown as Incident);
        if (current?.status === 'CLOSED') {
          notify('error', CLOSED_TEXT);
          return null;
        }
        const next = change(current);
        const text = `${message}${LOCAL_SAVE_SUFFIX}`;
        const saved = await save({ localRecord: localRecordOf(next), successMessage: text, offlineMessage: text });
        return saved ? next : null;
      };
      const result = queue.current.then(run, run);
      queue.current = result.catch(() => null);
      return result;
    },
    [notify, save],
  );

  const runServer = useCallback(
    async <T extends Record<string, Incident>>(
      call: () => Promise<{ data?: T | null; errors?: ReadonlyArray<{ message: string }> }>,
      message: string,
    ): Promise<Incident | null> => {
      try {
        const answer = await call();
        const failure = answerFailure(answer, COULD_NOT_SAVE);
        const incident = answer.data ? Object.values(answer.data)[0] : null;
        if (failure || !incident) {
          notify('error', failure ?? COULD_NOT_SAVE);
          return null;
        }
        notify('success', message);
        server.reload();
        return incident;
      } catch (error) {
        notify('error', failureMessage({ error }) ?? COULD_NOT_SAVE);
        return null;
      }
    },
    [notify, server],
  );

  const actions = useMemo<ContinuityActions>(() => {
    const mutate =
      <V extends Record<string, unknown>, T extends Record<string, Incident>>(
        mutation: Parameters<typeof client.mutate<T, V>>[0]['mutation'],
      ) =>
      (variables: V) =>
      () =>
        client.mutate<T, V>({ mutation, variables, errorPolicy: 'all' });
    if (local) {
      return {
        start: (input) =>
          saveLocal(null, () => startLocalIncident(input, template, schoolId ?? null), 'Incident started'),
        addNote: (incident, text, kind = 'NOTE') =>
          saveLocal(incident, (current) => addLocalNote(current, text, kind), 'Note added'),
        tick: (incident, key, done, note) =>
          saveLocal(incident, (current) => tickLocalItem(current, { key, done, note }), done ? 'Ticked' : 'Unticked'),
        addItem: (incident, label, phase) =>
          saveLocal(incident, (current) => addLocalItem(current, label, phase), 'Item added'),
        setStatus: (incident, status, summary) =>
          saveLocal(incident, (current) => setLocalStatus(current, status, summary), statusMessage(status)),
        update: (incident, input) =>
          saveLocal(incident, (current) => updateLocalIncident(current, input, template), 'Saved'),
      };
    }
    return {
      start: (input) => runServer(mutate(START_CONTINUITY_INCIDENT)({ input }), 'Incident started'),
      addNote: (incident, text, kind = 'NOTE') =>
        runServer(mutate(ADD_CONTINUITY_NOTE)({ id: incident.id, text, kind }), 'Note added'),
      tick: (incident, key, done, note) =>
        runServer(
          mutate(SET_CONTINUITY_CHECKLIST_ITEM)({ id: incident.id, key, done, note }),
          done ? 'Ticked' : 'Unticked',
        ),
      addItem: (incident, label, phase) =>
        runServer(mutate(ADD_CONTINUITY_CHECKLIST_ITEM)({ id: incident.id, label, phase }), 'Item added'),
      setStatus: (incident, status, summary) =>
        runServer(mutate(SET_CONTINUITY_STATUS)({ id: incident.id, status, summary }), statusMessage(status)),
      update: (incident, input) => runServer(mutate(UPDATE_CONTINUITY_INCIDENT)({ id: incident.id, input }), 'Saved'),
    };
  }, [client, local, runServer, saveLocal, schoolId, template]);

  return {
    incidents,
    loading: local ? stored.loading : server.loading,
    error: local ? stored.error : server.error,
    reload: local ? () => void stored.reload() : server.reload,
    isOnline,
    canManage: local || access?.canManage === true,
    template,
    actions,
  };
}
