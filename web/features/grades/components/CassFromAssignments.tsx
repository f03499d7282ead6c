import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitField, KitInput, KitSelect, KitDialog } from '@/core/ui/compact/kit';
import {
  CASS_ASSIGNMENT_CHOICES,
  CASS_FROM_ASSIGNMENTS,
  type CassAssignmentChoice,
  type CassAssignmentScope,
  type CassFromAssignmentsInput,
} from '../api/cassGrades';
import type { CassComponent, CassFillAnswer } from '../utils/cassGrid';
import styles from './TeacherCass.module.css';

export interface CassFromAssignmentsProps {
  casses: readonly CassComponent[];
  scope: CassAssignmentScope;
  onApply: (cassId: string, answer: CassFillAnswer) => void;
  onClose: () => void;
}

const DUE = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short' });

/** "07 Mar" for a due date; "No due date" without one. */
export function formatDueDate(value: string | number | null | undefined): string {
  if (value === null || value === undefined || value === '') return 'No due date';
  const date = new Date(typeof value === 'string' && /^\d+$/.test(value) ? Number(value) : value);
  return Number.isNaN(date.getTime()) ? 'No due date' : DUE.format(date);
}

/** A day picked in a date input as an ISO time: its local start, or its local end. */
export function dayBound(day: string, end: boolean): string {
  const [y, m, d] = day.split('-').map(Number);
  const at = end ? new Date(y, m - 1, d, 23, 59, 59, 999) : new Date(y, m - 1, d, 0, 0, 0, 0);
  return at.toISOString();
}

/** Whether the fill may run with these choices. */
export function canFill(state: { cassId: string; mode: 'pick' | 'dates'; ticked: number; from: string; to: string }) {
  if (!state.cassId) return false;
  if (state.mode === 'pick') return state.ticked > 0;
  return !!state.from && !!state.to && state.from <= state.to;
}

/** The dialog that fills one component of the sheet from assignment marks; it saves nothing itself. */
export function CassFromAssignments({ casses, scope, onApply, onClose }: CassFromAssignmentsProps) {
  const client = useApolloClient();
  const [cassId, setCassId] = useState(casses[0]?.id ?? '');
  const [mode, setMode] = useState<'pick' | 'dates'>('pick');
  const [ticked, setTicked] = useState<ReadonlySet<string>>(new Set());
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [missingAsZero, setMissingAsZero] = useState(false);
  const [error, setError] = useState('');
  const [choices, setChoices] = useState<CassAssignmentChoice[] | null>(null);
  const [choicesError, setChoicesError] = useState('');
  const [working, setWorking] = useState(false);

  useEffect(() => {
    let live = true;
    client
      .query({ query: CASS_ASSIGNMENT_CHOICES, variables: { input: scope }, fetchPolicy: 'network-only' })
      .then(({ data }) => live && setChoices(data?.cassAssignmentChoices ?? []))
      .catch((e: unknown) => live && setChoicesError(errorText(e, "Couldn't load the assignments.")));
    return () => {
      live = false;
    };
    // The scope is fixed while the dialog is open: one query when it opens.
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  const close = () => {
    if (!working) onClose();
  };

  async function fill() {
    setError('');
    const input: CassFromAssignmentsInput =
      mode === 'pick'
        ? { ...scope, missingAsZero, assignments: [...ticked] }
        : { ...scope, missingAsZero, from: dayBound(from, false), to: dayBound(to, true) };
    setWorking(true);
    try {
      const { data } = await client.query({
        query: CASS_FROM_ASSIGNMENTS,
        variables: { input },
        fetchPolicy: 'network-only',
      });
      const answer = data?.cassFromAssignments;
      if (!answer || answer.proposals.length === 0) {
        setError(
          answer?.assignmentCount
            ? 'None of the students has a mark for these assignments.'
            : 'No marked assignments were found for that choice.',
        );
        return;
      }
      onApply(cassId, answer);
    } catch (e) {
      setError(errorText(e, "Couldn't work out the scores."));
    } finally {
      setWorking(false);
    }
  }

  const all = choices ?? [];
  const allTicked = all.length > 0 && all.every((c) => ticked.has(c.id));
  const toggle = (id: string) =>
    setTicked((before) => {
      const next = new Set(before);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.backdrop}
      label="Fill a score from assignments"
      onClose={close}
      outsideCloses
    >
      <h2 className={styles.dialogTitle}>Fill a score from assignments</h2>
      <p className={styles.message}>
        Each student gets the average of their assignment marks. The scores go into the grid for you to check and save.
        Scores from a student&apos;s own test are left as they are.
      </p>
      <KitField label="Score to fill">
        <KitSelect
          value={cassId}
          options={casses.map((c) => [c.id, `${titleCase(c.name ?? '')} (out of ${c.percentage ?? 0})`] as const)}
          onChange={(event) => setCassId(event.target.value)}
        />
      </KitField>
      <fieldset className={styles.choice}>
        <legend>Which marks</legend>
        <label>
          <input type="radio" checked={mode === 'pick'} onChange={() => setMode('pick')} /> Choose assignments
        </label>
        <label>
          <input type="radio" checked={mode === 'dates'} onChange={() => setMode('dates')} /> Marks given between two
          dates
        </label>
      </fieldset>
      {mode === 'pick' ? (
        <div className={styles.assignments}>
          {choicesError ? (
            <p className={styles.error}>{choicesError}</p>
          ) : choices === null ? (
            <p>Loading assignments…</p>
          ) : all.length === 0 ? (
            <p>There are no assignments in this subject for this class and term.</p>
          ) : (
            <>
              {all.length > 1 && (
                <button
                  type="button"
                  className={styles.link}
                  onClick={() => setTicked(allTicked ? new Set() : new Set(all.map((c) => c.id)))}
                >
                  {allTicked ? 'Clear all' : 'Select all'}
                </button>
              )}
              {all.map((c) => (
                <label key={c.id} className={styles.assignment}>
                  <input type="checkbox" checked={ticked.has(c.id)} onChange={() => toggle(c.id)} />
                  <span>
                    <span className={styles.name}>{c.title}</span>
                    <span className={styles.studentId}>
                      {c.className} · due {formatDueDate(c.dueDate)} · {c.gradedCount} marked
                    </span>
                  </span>
                </label>
              ))}
            </>
          )}
        </div>
      ) : (
        <div className={styles.pickers}>
          <KitField label="From">
            <KitInput type="date" value={from} onChange={(event) => setFrom(event.target.value)} />
          </KitField>
          <KitField label="To">
            <KitInput type="date" value={to} onChange={(event) => setTo(event.target.value)} />
          </KitField>
        </div>
      )}
      <label className={styles.assignment}>
        <input type="checkbox" checked={missingAsZero} onChange={(event) => setMissingAsZero(event.target.checked)} />
        Count an assignment a student has no mark for as 0
      </label>
      {error && <p className={styles.error}>{error}</p>}
      <div className={styles.dialogFoot}>
        <KitButton kind="ghost" onClick={close} disabled={working}>
          Cancel
        </KitButton>
        <KitButton
          onClick={() => void fill()}
          disabled={working || !canFill({ cassId, mode, ticked: ticked.size, from, to })}
        >
          {working ? 'Working it out…' : 'Fill scores'}
        </KitButton>
      </div>
    </KitDialog>
  );
}
