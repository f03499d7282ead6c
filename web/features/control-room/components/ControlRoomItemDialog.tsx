import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { ItemMemoryPanel, SaveToMemoryButton } from '@/features/memory';
import { noteOrNull } from '@/features/cover';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitModal,
  KitTextArea,
  PersonPicker,
  kitStyles,
  type PickedPerson,
} from '@/core/ui/compact/kit';
import { formatDate, toDateTimeLocal, useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  ADD_OPS_ITEM_NOTE,
  DISMISS_OPS_ITEM,
  REOPEN_OPS_ITEM,
  RESOLVE_OPS_ITEM,
  UPDATE_OPS_ITEM,
  type OpsItem,
} from '../api/opsRoom';
import { badgeTone, historyLabel, isOpenItem, localInputToIso, relativeTime, statusLabel } from '../utils/opsItems';
import styles from './ControlRoom.module.css';

export type DialogMode = 'admin' | 'owner';

type ItemAnswer = Record<string, OpsItem | null | undefined>;

/** One item: who owns it, by when, what happens if no one acts, its notes and history, and the changes a person may make. */
export function ControlRoomItemDialog({
  item: given,
  mode = 'admin',
  onClose,
  onChanged,
}: {
  item: OpsItem;
  mode?: DialogMode;
  onClose: () => void;
  onChanged: (item: OpsItem) => void;
}) {
  const [item, setItem] = useState(given);
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const [picking, setPicking] = useState(false);
  const [deadline, setDeadline] = useState(() => toDateTimeLocal(given.dueAt));
  const run = useRunMutation();
  const options = { errorPolicy: 'all', fetchPolicy: 'no-cache' } as const;
  const [update] = useMutation(UPDATE_OPS_ITEM, options);
  const [addNote] = useMutation(ADD_OPS_ITEM_NOTE, options);
  const [resolve] = useMutation(RESOLVE_OPS_ITEM, options);
  const [dismiss] = useMutation(DISMISS_OPS_ITEM, options);
  const [reopen] = useMutation(REOPEN_OPS_ITEM, options);
  const admin = mode === 'admin';
  const open = isOpenItem(item);
  const text = note.trim();

  /** Sends one change; the answer replaces the dialog's copy. Answers whether it went through. */
  const send = async (
    field: string,
    promise: Promise<{ data?: ItemAnswer | null; errors?: ReadonlyArray<{ message: string }> }>,
    success?: string,
  ) => {
    setBusy(true);
    const data = (await run(promise, success)) as ItemAnswer | undefined;
    setBusy(false);
    const changed = data?.[field];
    if (!changed) return false;
    setItem(changed);
    setDeadline(toDateTimeLocal(changed.dueAt));
    onChanged(changed);
    return true;
  };

  const changeOwner = async (input: { ownerId: string } | { toAdmin: true }) => {
    if (await send('updateOpsItem', update({ variables: { id: item.id, input } }), 'Owner changed')) {
      setPicking(false);
    }
  };

  const saveDeadline = () => {
    const dueAt = localInputToIso(deadline);
    if (!dueAt) return;
    void send('updateOpsItem', update({ variables: { id: item.id, input: { dueAt } } }), 'Deadline changed');
  };

  const toggleStarted = async () => {
    const inProgress = item.status !== 'IN_PROGRESS';
    if (admin) {
      await send('updateOpsItem', update({ variables: { id: item.id, input: { inProgress } } }));
      return;
    }
    const said = text || (inProgress ? 'Working on it.' : 'Not started yet.');
    if (await send('addOpsItemNote', addNote({ variables: { id: item.id, text: said, inProgress } }))) setNote('');
  };

  const withNoteCleared = async (sent: Promise<boolean>) => {
    if (await sent) setNote('');
  };

  return (
    <KitModal title={item.title} onClose={onClose}>
      <div className={styles.buttons}>
        <KitBadge tone={badgeTone(item)}>{statusLabel(item)}</KitBadge>
        <KitBadge>{item.kindLabel}</KitBadge>
      </div>
      {item.detail && <p>{item.detail}</p>}
      {item.fixedWhen && <p className={kitStyles.hint}>{item.fixedWhen}</p>}

      <div className={styles.section}>
        <h3 className={styles.sectionTitle}>Owner</h3>
        <strong>{item.owner.name}</strong>
        {item.ownerSetByHand && ' (chosen by the admin)'}{' '}
        {admin && open && !picking && (
          <KitButton kind="ghost" disabled={busy} onClick={() => setPicking(true)}>
            Change
          </KitButton>
        )}
        {picking && (
          <div>
            <PersonPicker
              kind="STAFF"
              placeholder="Type a staff member's name"
              onChange={(person: PickedPerson | undefined) => {
                if (person) void changeOwner({ ownerId: person.id });
              }}
            />
            <div className={styles.buttons}>
              {!item.owner.isAdmin && (
                <KitButton kind="ghost" disabled={busy} onClick={() => void changeOwner({ toAdmin: true })}>
                  Give back to the admin
                </KitButton>
              )}
              <KitButton kind="ghost" onClick={() => setPicking(false)}>
                Cancel
              </KitButton>
            </div>
          </div>
        )}
      </div>

      <div className={styles.section}>
        <h3 className={styles.sectionTitle}>Deadline</h3>
        {admin && open && (
          <div className={styles.buttons}>
            <KitInput
              type="datetime-local"
              aria-label="Deadline"
              value={deadline}
              onChange={(event) => setDeadline(event.target.value)}
            />
            <KitButton kind="ghost" disabled={busy || deadline === toDateTimeLocal(item.dueAt)} onClick={saveDeadline}>
              Save deadline
            </KitButton>
          </div>
        )}
        <div>
          {formatDate(item.dueAt, true)}{' '}
          <span className={item.overdue ? styles.late : undefined}>({relativeTime(item.dueAt)})</span>
        </div>
      </div>

      <div className={styles.section}>
        <h3 className={styles.sectionTitle}>If it is not dealt with</h3>
        <ol className={styles.steps}>
          {item.escalationPath.map((step) => (
            <li key={step.level} className={step.reached ? styles.reached : undefined} data-reached={step.reached}>
              {step.level === 0 ? `${step.label ?? ''} (owner)` : step.label}
              {' — '}
              {step.level === 0
                ? `since ${formatDate(step.at, true)}`
                : step.reached
                  ? 'told'
                  : `told ${formatDate(step.at, true)}`}
            </li>
          ))}
        </ol>
      </div>

      {open && (
        <div className={styles.section}>
          <KitField label="Note">
            <KitTextArea
              value={note}
              placeholder={admin ? 'A note, or the reason for closing it unfixed' : 'What have you done about it?'}
              onChange={(event) => setNote(event.target.value)}
            />
          </KitField>
          <div className={styles.buttons}>
            <KitButton
              kind="ghost"
              disabled={busy || text.length < 2}
              onClick={() =>
                void withNoteCleared(
                  send('addOpsItemNote', addNote({ variables: { id: item.id, text } }), 'Note added'),
                )
              }
            >
              Add note
            </KitButton>
            <KitButton kind="ghost" disabled={busy} onClick={() => void toggleStarted()}>
              {item.status === 'IN_PROGRESS' ? 'Mark not started' : 'Mark in progress'}
            </KitButton>
            {item.canMarkDone && (
              <KitButton
                disabled={busy}
                onClick={() =>
                  void withNoteCleared(
                    send(
                      'resolveOpsItem',
                      resolve({ variables: { id: item.id, note: noteOrNull(note) } }),
                      'Marked done',
                    ),
                  )
                }
              >
                Mark done
              </KitButton>
            )}
            {admin && (
              <KitButton
                kind="danger"
                disabled={busy || text.length < 3}
                onClick={() =>
                  void withNoteCleared(
                    send('dismissOpsItem', dismiss({ variables: { id: item.id, note: text } }), 'Closed'),
                  )
                }
              >
                Close without fixing
              </KitButton>
            )}
          </div>
          {admin && <p className={kitStyles.hint}>Closing without fixing needs a reason in the note box.</p>}
        </div>
      )}

      {admin && (item.status === 'DISMISSED' || (item.status === 'RESOLVED' && item.resolvedHow === 'BY_HAND')) && (
        <KitButton
          kind="ghost"
          disabled={busy}
          onClick={() => void send('reopenOpsItem', reopen({ variables: { id: item.id } }), 'Reopened')}
        >
          Reopen
        </KitButton>
      )}

      <ItemMemoryPanel model="OpsItem" id={item.id} />
      {admin && !open && (
        <SaveToMemoryButton
          about={{ model: 'OpsItem', id: item.id, label: item.title }}
          defaults={{ title: item.title, kind: 'LESSON_LEARNED' }}
        />
      )}

      <div className={styles.section}>
        <h3 className={styles.sectionTitle}>History</h3>
        <ul className={styles.history}>
          {item.history.map((line, i) => (
            <li key={`${line.at}-${i}`}>
              {historyLabel(line.action)}
              {line.text ? `: ${line.text}` : ''}
              <div className={kitStyles.hint}>
                {line.byName ?? 'The school server'} · {formatDate(line.at, true)}
              </div>
            </li>
          ))}
        </ul>
      </div>
    </KitModal>
  );
}
