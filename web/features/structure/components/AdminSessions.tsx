import { useEffect, useMemo, useRef, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorCode, errorText, ERROR_CODES } from '@/core/data/errors';
import { KitInput, KitPage } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { AddBtn } from '@/core/ui/widgets/AddBtn';
import { useSessionActions } from '../hooks/useSessionActions';
import {
  countText,
  isSessionDirty,
  matchesSessionSearch,
  normaliseSession,
  type ManagedSession,
} from '../utils/sessionManagement';
import { NewSessionDialog } from './NewSessionDialog';
import { SessionCard } from './SessionCard';
import styles from './AdminSessions.module.css';

/** What the list says when nothing shows. */
function emptyText(error: unknown): string {
  if (!error) return 'No sessions found';
  if (errorCode(error) === ERROR_CODES.offline) return 'Failed to fetch';
  return errorText(error, 'No sessions found');
}

/** "/admin/sessions": the school's sessions, their terms, CASS components and holidays. */
export function AdminSessions() {
  const actions = useSessionActions();
  const { stored, fetching, fetchError, fetchSessions } = actions;
  const system = useAppSelector((state) => state.school.school?.educationSystem as { system?: string } | undefined);
  const storedSessions = useMemo(() => stored.map(normaliseSession), [stored]);
  // Edits change only this copy until a save; a new stored list replaces it.
  const [working, setWorking] = useState<ManagedSession[]>(storedSessions);
  useEffect(() => setWorking(storedSessions), [storedSessions]);
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);

  const fetchedOnce = useRef(false);
  useEffect(() => {
    if (fetchedOnce.current || stored.length > 0) return;
    fetchedOnce.current = true;
    void fetchSessions();
  }, [fetchSessions, stored.length]);

  const shown = working.filter((session) => matchesSessionSearch(session, search));
  const change = (id: string, update: (session: ManagedSession) => ManagedSession) =>
    setWorking((list) => list.map((session) => (session.id === id ? update(session) : session)));

  return (
    <KitPage
      title="Academic Sessions"
      hint="Manage sessions, terms, and continuous assessment structures"
      actions={<AddBtn text="New Session" add={() => setCreating(true)} refresh={() => void fetchSessions()} />}
    >
      <div className={styles.toolbar}>
        <KitInput
          type="search"
          placeholder="Search by year or description…"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <span className={styles.muted}>{countText(shown.length, 'session')}</span>
      </div>

      {fetching && <Spinner />}
      {!fetching && shown.length === 0 && (
        <p className={styles.empty}>
          <span aria-hidden="true">◎</span> {emptyText(fetchError)}
        </p>
      )}
      {shown.map((session) => (
        <SessionCard
          key={session.id}
          session={session}
          stored={storedSessions.find((candidate) => candidate.id === session.id) ?? null}
          dirty={isSessionDirty(session, storedSessions)}
          busy={actions.busy}
          onChange={(changed) => change(session.id, () => changed)}
          onMakeActive={() =>
            setWorking((list) => list.map((other) => ({ ...other, isActive: other.id === session.id })))
          }
          onSave={() => void actions.saveSession(session)}
          onDelete={() => void actions.deleteSession(session)}
          onSaveTerm={(index) => void actions.saveTerm(session, index)}
          onDeleteTerm={(index) =>
            void actions.deleteTerm(session, index, () =>
              change(session.id, (current) => ({
                ...current,
                terms: current.terms.filter((_, i) => i !== index),
              })),
            )
          }
        />
      ))}

      {creating && (
        <NewSessionDialog
          currentSystem={system?.system ?? null}
          onCreate={actions.createSession}
          onClose={() => setCreating(false)}
        />
      )}
    </KitPage>
  );
}
