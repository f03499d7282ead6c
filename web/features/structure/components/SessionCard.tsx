import { useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { termKey, type SessionActionKind } from '../hooks/useSessionActions';
import { countText, isTermDirty, newTerm, type ManagedSession, type ManagedTerm } from '../utils/sessionManagement';
import { TermPanel } from './TermPanel';
import styles from './AdminSessions.module.css';

export interface SessionCardProps {
  session: ManagedSession;
  /** The stored copy of the same session, for the terms' unsaved marks. */
  stored: ManagedSession | null;
  dirty: boolean;
  busy: Record<SessionActionKind, string | null>;
  onChange: (session: ManagedSession) => void;
  onMakeActive: () => void;
  onSave: () => void;
  onDelete: () => void;
  onSaveTerm: (index: number) => void;
  onDeleteTerm: (index: number) => void;
}

/** One session: its head, description, current term, terms and buttons. */
export function SessionCard(props: SessionCardProps) {
  const { session, stored, dirty, busy, onChange } = props;
  const [open, setOpen] = useState(!!session.isActive);
  const [editing, setEditing] = useState<string | null>(null);
  const currentTerm = session.currentTerm ?? 0;
  const added = newTerm(session.terms);
  const setTerm = (index: number, term: ManagedTerm) =>
    onChange({ ...session, terms: session.terms.map((current, i) => (i === index ? term : current)) });

  return (
    <article className={styles.card} aria-label={`${session.year}/${session.year + 1} session`}>
      <button type="button" className={styles.cardHead} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={styles.year}>
          {session.year}/{session.year + 1}
          {dirty && <span className={styles.warn}> • unsaved</span>}
        </span>
        <span className={styles.muted}>{session.description || 'No description'}</span>
        <span className={session.isActive ? styles.badgeActive : styles.badge}>
          {session.isActive ? 'Active' : 'Inactive'}
        </span>
        <span className={styles.muted}>{countText(session.terms.length, 'term')}</span>
        <span aria-hidden="true">{open ? '▲' : '▼'}</span>
      </button>
      {open && (
        <div className={styles.cardBody}>
          <h4 className={styles.subhead}>Description</h4>
          {editing === null ? (
            <button
              type="button"
              className={styles.description}
              aria-label="Edit description"
              onClick={() => setEditing(session.description ?? '')}
            >
              {session.description || 'Click to add description…'} <span aria-hidden="true">✎</span>
            </button>
          ) : (
            <div className={styles.toolbar}>
              <KitInput
                aria-label="Description"
                value={editing}
                autoFocus
                onChange={(event) => setEditing(event.target.value)}
              />
              <KitButton
                onClick={() => {
                  onChange({ ...session, description: editing });
                  setEditing(null);
                }}
              >
                Save
              </KitButton>
              <KitButton kind="ghost" onClick={() => setEditing(null)}>
                Cancel
              </KitButton>
            </div>
          )}

          {session.isActive && session.terms.length > 0 && (
            <>
              <h4 className={styles.subhead}>Current Term</h4>
              <div className={styles.pills} role="group" aria-label="Current Term">
                {session.terms.map((term, index) => (
                  <button
                    type="button"
                    key={term.id ?? `new-${index}`}
                    className={index === currentTerm ? styles.pillOn : styles.pill}
                    aria-pressed={index === currentTerm}
                    onClick={() => onChange({ ...session, currentTerm: index })}
                  >
                    Term {index + 1}
                  </button>
                ))}
              </div>
            </>
          )}

          {session.terms.map((term, index) => (
            <TermPanel
              key={term.id ?? `new-${index}`}
              term={term}
              index={index}
              dirty={isTermDirty(term, stored?.terms[index])}
              isCurrent={index === currentTerm}
              sessionActive={!!session.isActive}
              saving={busy.saveTerm === termKey(session.id, index)}
              deleting={busy.deleteTerm === termKey(session.id, index)}
              onChange={(changed) => setTerm(index, changed)}
              onSetCurrent={() => onChange({ ...session, currentTerm: index })}
              onSave={() => props.onSaveTerm(index)}
              onDelete={() => props.onDeleteTerm(index)}
            />
          ))}
          {added && (
            <KitButton kind="ghost" onClick={() => onChange({ ...session, terms: [...session.terms, added] })}>
              + Add Term
            </KitButton>
          )}

          <div className={styles.buttons}>
            {!session.isActive && (
              <KitButton kind="ghost" onClick={props.onMakeActive}>
                Set as Active Session
              </KitButton>
            )}
            <KitButton kind="danger" onClick={props.onDelete} disabled={busy.deleteSession === session.id}>
              {busy.deleteSession === session.id ? 'Deleting…' : 'Delete Session'}
            </KitButton>
            {dirty && (
              <KitButton onClick={props.onSave} disabled={busy.saveSession === session.id}>
                {busy.saveSession === session.id ? 'Saving…' : 'Save Session'}
              </KitButton>
            )}
          </div>
        </div>
      )}
    </article>
  );
}
