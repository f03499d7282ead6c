import { Icon } from '@mdi/react';
import { mdiPlus, mdiSync } from '@mdi/js';
import { useApolloClient, type OperationVariables, type TypedDocumentNode } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useFetchWhenEmpty } from '@/features/awards';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import {
  CONCLUDE_VOTE_SESSION,
  CREATE_VOTE_SESSION,
  DELETE_VOTE_SESSION,
  DISQUALIFY_NOMINEE,
  UPDATE_VOTE_SESSION,
} from '../api/voteSessions';
import type { VoteSessionFieldsFragment } from '../api/voteSessions.generated';
import { useLiveTally } from '../hooks/useLiveTally';
import { useNomineePeople } from '../hooks/useNomineePeople';
import {
  STATUS_FILTERS,
  concludedOffline,
  disqualifiedOffline,
  isLinked,
  personRefOf,
  plural,
  voteSessionFromServer,
  visibleSessions,
  withLiveCounts,
  type NomineeEntry,
  type VoteSession,
} from '../utils/voting';
import { NewSessionDialog, type AwardOption, type NewSessionValues } from './NewSessionDialog';
import { SessionCard } from './SessionCard';
import { SessionDetail } from './SessionDetail';
import styles from './Voting.module.css';

/** The school's elections and polls: opening them, the live tally, disqualifying, concluding, cancelling, deleting. */
export function VotingManager() {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const show = useNotify();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const sessions = useLoadFromDB<VoteSession>({
    store: 'vote_sessions_with_details',
    filters: { schoolId },
    pageSize: 300,
    enabled: !!schoolId,
  });
  useFetchWhenEmpty('vote_sessions', schoolId, sessions);
  const reload = sessions.reload;
  const { save, removeRecord, isOnline } = useOfflineSave({ store: 'vote_sessions', reload });
  const people = useNomineePeople(sessions.items);
  const awards = useAwardOptions(schoolId);

  const [status, setStatus] = useState('ALL');
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  const [openId, setOpenId] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [toDelete, setToDelete] = useState<VoteSession | null>(null);
  const shown = useMemo(() => visibleSessions(sessions.items, status, search), [sessions.items, status, search]);
  const stored = sessions.items.find((s) => s.id === openId) ?? null;
  const live = useLiveTally(stored?.id ?? null, isOnline);
  const open = stored && live ? withLiveCounts(stored, live) : stored;

  const running = async (work: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await work();
    } catch (error) {
      // An offline rule refuses with its own message (a VotingRuleError); nothing was stored then.
      show('error', errorText(error, 'Something went wrong'));
    } finally {
      setBusy(false);
    }
  };

  /** Sends one session mutation; the answer, stored clean, or false after a failure already shown. */
  const sendOnline = <TAnswer, TVariables extends OperationVariables>(
    mutation: TypedDocumentNode<TAnswer, TVariables>,
    variables: TVariables,
    sessionOf: (data: TAnswer) => VoteSessionFieldsFragment | null | undefined,
    message: string,
    failureMessage: string,
  ) =>
    save({
      mutate: () => client.mutate({ mutation, variables, errorPolicy: 'all' }),
      pickRecord: (data) => {
        const session = data ? sessionOf(data) : null;
        return session ? { ...voteSessionFromServer(session, schoolId) } : null;
      },
      successMessage: message,
      failureMessage,
    });

  // The table's own fields only: the view adds the session and term objects, which it has no column for.
  const asStored = (session: VoteSession) => ({ ...voteSessionFromServer({ ...session }, schoolId) });

  const syncNow = async () => {
    try {
      await engine.syncOne('vote_sessions');
      await engine.syncOne('award_assignments');
      await reload();
    } catch (error) {
      console.error('[VotingManager] sync failed:', errorText(error));
    }
  };

  const create = (values: NewSessionValues) =>
    running(async () => {
      const input = {
        title: values.title,
        description: values.description,
        applicableTo: [values.role],
        decidedBy: values.decidedBy,
        initiatedBy: 'ADMIN',
        status: 'PENDING',
        school: schoolId,
        session: values.sessionId,
        term: values.termId,
        voteSessionModel: values.awardId ? { id: values.awardId, model: 'Award' } : null,
        duration: { start: values.opensAt, end: values.closesAt },
        nominees: values.nominees.map((nominee) => ({
          nominee,
          isSelected: false,
          isDisqualified: false,
          voteCount: 0,
        })),
      };
      const saved = await save({
        mutate: () => client.mutate({ mutation: CREATE_VOTE_SESSION, variables: { input }, errorPolicy: 'all' }),
        pickRecord: (data) =>
          data?.createVoteSession ? { ...voteSessionFromServer(data.createVoteSession, schoolId) } : null,
        localRecord: {
          ...voteSessionFromServer({ ...input, id: newLocalId(), result: [], voteRecords: [] }, schoolId),
        },
        successMessage: 'Vote session opened',
        offlineMessage: 'Vote session saved offline — will sync when online',
        failureMessage: 'Failed to create vote session',
      });
      if (saved) setCreating(false);
    });

  const disqualify = (session: VoteSession, entry: NomineeEntry, reason: string) =>
    running(async () => {
      if (isOnline) {
        const input = { voteSessionId: session.id, nominee: personRefOf(entry.nominee), reason };
        await sendOnline(
          DISQUALIFY_NOMINEE,
          { input },
          (data) => data.disqualifyNominee,
          'Nominee disqualified',
          'Failed to disqualify nominee',
        );
        return;
      }
      const changed = disqualifiedOffline(stripLive(session, stored), personRefOf(entry.nominee).id, reason);
      await save({ localRecord: asStored(changed), offlineMessage: 'Disqualified offline — will sync when online' });
    });

  const conclude = (session: VoteSession, pickedId: string) =>
    running(async () => {
      const linked = isLinked(session);
      if (isOnline) {
        const picked = session.nominees.find((n) => personRefOf(n.nominee).id === pickedId);
        const input = {
          id: session.id,
          winner: picked ? personRefOf(picked.nominee) : null,
          createAwardAssignment: linked,
          session: session.sessionId,
          term: session.termId,
        };
        const done = await sendOnline(
          CONCLUDE_VOTE_SESSION,
          { input },
          (data) => data.concludeVoteSession,
          'Session concluded — winner declared',
          'Failed to conclude session',
        );
        if (!done) return;
        if (linked)
          await engine
            .syncOne('award_assignments')
            .catch((error: unknown) => console.error('[VotingManager] sync failed:', error));
        setOpenId(null);
        return;
      }
      const { session: concluded, winner } = concludedOffline(stripLive(session, stored), pickedId);
      const done = await save({
        localRecord: asStored(concluded),
        offlineMessage: 'Concluded offline — will sync when online',
      });
      if (!done) return;
      if (linked && session.voteSessionModel) {
        await DB.records.put(
          'award_assignments',
          {
            id: newLocalId(),
            schoolId,
            awardId: session.voteSessionModel.id,
            sessionId: session.sessionId,
            termId: session.termId,
            awardee: winner,
            updatedAt: new Date().toISOString(),
          },
          true,
        );
      }
      setOpenId(null);
    });

  const cancel = (session: VoteSession) =>
    running(async () => {
      const done = isOnline
        ? await sendOnline(
            UPDATE_VOTE_SESSION,
            { input: { id: session.id, status: 'CANCELLED' } },
            (data) => data.updateVoteSession,
            'Session cancelled',
            'Failed to cancel session',
          )
        : await save({
            localRecord: asStored({
              ...stripLive(session, stored),
              status: 'CANCELLED',
              updatedAt: new Date().toISOString(),
            }),
            successMessage: 'Session cancelled',
            offlineMessage: 'Session cancelled',
          });
      if (done) setOpenId(null);
    });

  const remove = (session: VoteSession) =>
    running(async () => {
      const done = await removeRecord({
        mutate: () =>
          client.mutate({ mutation: DELETE_VOTE_SESSION, variables: { id: session.id }, errorPolicy: 'all' }),
        id: session.id,
        successMessage: 'Vote session deleted',
        failureMessage: 'Failed to delete session',
      });
      if (!done) return;
      setToDelete(null);
      setOpenId(null);
    });

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Voting &amp; Polls</h1>
          <span className={styles.muted}>{plural(shown.length, 'session')}</span>
        </div>
        <div className={styles.row}>
          <input
            className={styles.input}
            type="search"
            placeholder="Search sessions…"
            aria-label="Search sessions…"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
          <button
            type="button"
            className={styles.iconButton}
            title={isOnline ? 'Sync now' : 'Offline'}
            aria-label={isOnline ? 'Sync now' : 'Offline'}
            disabled={!isOnline}
            onClick={() => void syncNow()}
          >
            <Icon path={mdiSync} size={0.7} aria-hidden="true" />
          </button>
          <button type="button" className={styles.button} onClick={() => setCreating(true)}>
            <Icon path={mdiPlus} size={0.6} aria-hidden="true" /> New Session
          </button>
        </div>
      </header>
      <div className={styles.row} role="group" aria-label="Status">
        {STATUS_FILTERS.map(([key, label]) => (
          <button
            key={key}
            type="button"
            className={styles.chip}
            aria-pressed={status === key}
            onClick={() => setStatus(key)}
          >
            {label}
          </button>
        ))}
      </div>
      {creating && (
        <NewSessionDialog
          schoolId={schoolId}
          awards={awards}
          onClose={() => setCreating(false)}
          onCreate={(values) => void create(values)}
          busy={busy}
        />
      )}
      {open && (
        <SessionDetail
          key={open.id}
          session={open}
          people={people}
          online={isOnline}
          busy={busy}
          onClose={() => setOpenId(null)}
          onDisqualify={(entry, reason) => void disqualify(open, entry, reason)}
          onConclude={(picked) => void conclude(open, picked)}
          onCancel={() => void cancel(open)}
          onDelete={() => setToDelete(open)}
        />
      )}
      {toDelete && (
        <HeldConfirm
          title={`Delete “${toDelete.title}”?`}
          text="This permanently removes the session, its ballot, and all vote records. This cannot be undone."
          confirmLabel="Delete Session"
          busy={busy}
          onCancel={() => setToDelete(null)}
          onConfirm={() => void remove(toDelete)}
        />
      )}
      {sessions.loading && sessions.items.length === 0 ? (
        <p className={styles.muted}>Loading vote sessions…</p>
      ) : shown.length === 0 ? (
        <p className={styles.muted}>
          No vote sessions{status !== 'ALL' && ' with this status'} — open one to run an election or poll.
        </p>
      ) : (
        <ul className={styles.cards} aria-label="Vote sessions">
          {shown.map((session) => (
            <SessionCard key={session.id} session={session} people={people} onOpen={() => setOpenId(session.id)} />
          ))}
        </ul>
      )}
    </div>
  );
}

/** The stored session (never the live counts) as the base of an offline change. */
const stripLive = (session: VoteSession, stored: VoteSession | null) => (stored?.id === session.id ? stored : session);

/** The awards a session may decide: the school's or those without a school. */
function useAwardOptions(schoolId: string): AwardOption[] {
  const [awards, setAwards] = useState<AwardOption[]>([]);
  useEffect(() => {
    if (!schoolId) return;
    let current = true;
    DB.records
      .getAll('awards')
      .then((rows) => {
        if (!current) return;
        setAwards(
          rows
            .filter((row) => (!row.schoolId || row.schoolId === schoolId) && !row.isDeleted)
            .map((row) => ({
              id: String(row.id),
              title: String(row.title ?? ''),
              applicableTo: Array.isArray(row.applicableTo) ? row.applicableTo.map(String) : [],
            })),
        );
      })
      .catch((error: unknown) => console.error('[VotingManager] awards not read:', error));
    return () => {
      current = false;
    };
  }, [schoolId]);
  return awards;
}
