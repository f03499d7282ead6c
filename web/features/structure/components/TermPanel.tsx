import { useState } from 'react';
import { toUtcDayKey } from '@/core/format/utcDay';
import { KitButton, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { cassTotal, TERM_NAMES, type ManagedTerm } from '../utils/sessionManagement';
import styles from './AdminSessions.module.css';

export interface TermPanelProps {
  term: ManagedTerm;
  index: number;
  dirty: boolean;
  isCurrent: boolean;
  /** "Set as Current Term" is offered only in the active session. */
  sessionActive: boolean;
  saving: boolean;
  deleting: boolean;
  onChange: (term: ManagedTerm) => void;
  onSetCurrent: () => void;
  onSave: () => void;
  onDelete: () => void;
}

const dayMonth = (value: string, withYear: boolean) =>
  new Date(`${toUtcDayKey(value)}T00:00:00Z`).toLocaleDateString('en-GB', {
    day: 'numeric',
    month: 'short',
    ...(withYear ? { year: 'numeric' } : {}),
    timeZone: 'UTC',
  });

/** "8 Sept – 18 Dec 2026" when both dates are set. */
function termDates(term: ManagedTerm): string {
  if (!toUtcDayKey(term.start ?? '') || !toUtcDayKey(term.end ?? '')) return '';
  return `${dayMonth(term.start!, false)} – ${dayMonth(term.end!, true)}`;
}

/** The screen's term names, and a name the term has from its education system when it is none of them. */
const termNameChoices = (name: string) =>
  (name && !(TERM_NAMES as readonly string[]).includes(name) ? [name, ...TERM_NAMES] : [...TERM_NAMES]).map(
    (choice) => [choice, choice] as const,
  );

/** One term of a session: its name, dates, CASS components and holidays. */
export function TermPanel(props: TermPanelProps) {
  const { term, index, dirty, isCurrent, sessionActive, saving, deleting, onChange } = props;
  const [open, setOpen] = useState(false);
  const total = cassTotal(term.cass);
  const label = term.name || `Term ${index + 1}`;
  const set = (update: Partial<ManagedTerm>) => onChange({ ...term, ...update });
  const setCass = (at: number, update: Partial<ManagedTerm['cass'][number]>) =>
    set({ cass: term.cass.map((cass, i) => (i === at ? { ...cass, ...update } : cass)) });
  const setHoliday = (at: number, update: Partial<ManagedTerm['holidays'][number]>) =>
    set({ holidays: term.holidays.map((holiday, i) => (i === at ? { ...holiday, ...update } : holiday)) });

  return (
    <div className={styles.term} data-term={label}>
      <button type="button" className={styles.termHead} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={styles.termNo}>T{index + 1}</span>
        <span className={styles.termName}>{label}</span>
        {isCurrent && <span className={styles.badgeCurrent}>Current</span>}
        {dirty && (
          <span className={styles.dot} title="Unsaved changes">
            •
          </span>
        )}
        <span className={styles.muted}>{termDates(term)}</span>
        <span aria-hidden="true">{open ? '▲' : '▼'}</span>
      </button>
      {open && (
        <div className={styles.termBody}>
          <div className={styles.fields}>
            <label className={styles.field}>
              <span>Term Name</span>
              <KitSelect
                value={term.name}
                placeholder="Select term"
                options={termNameChoices(term.name)}
                onChange={(event) => set({ name: event.target.value })}
              />
            </label>
            <label className={styles.field}>
              <span>Start Date</span>
              <KitInput
                type="date"
                value={toUtcDayKey(term.start ?? '')}
                onChange={(event) => set({ start: event.target.value })}
              />
            </label>
            <label className={styles.field}>
              <span>End Date</span>
              <KitInput
                type="date"
                value={toUtcDayKey(term.end ?? '')}
                onChange={(event) => set({ end: event.target.value })}
              />
            </label>
          </div>

          <h4 className={styles.subhead}>
            Continuous Assessment (CASS)
            <span className={total === 100 ? styles.muted : styles.warn}>
              Total: {total}%{total !== 100 && ' ⚠ Must equal 100%'}
            </span>
          </h4>
          <p className={styles.muted}>The date is optional: the day scores for that component should be entered by.</p>
          {term.cass.map((cass, at) => (
            <div className={styles.line} key={cass.id ?? `new-${at}`}>
              <KitInput
                placeholder="Name (e.g. CA 1)"
                value={cass.name}
                onChange={(event) => setCass(at, { name: event.target.value })}
              />
              <KitInput
                type="number"
                min={1}
                max={100}
                placeholder="%"
                aria-label={`Percentage of ${cass.name || 'component'}`}
                value={String(cass.percentage)}
                onChange={(event) => setCass(at, { percentage: event.target.value })}
              />
              <span>%</span>
              <KitInput
                type="date"
                title="Scores due by (optional)"
                aria-label={`Scores of ${cass.name || 'component'} due by (optional)`}
                value={toUtcDayKey(cass.dueDate ?? '')}
                onChange={(event) => setCass(at, { dueDate: event.target.value || null })}
              />
              <KitButton
                kind="ghost"
                aria-label={`Remove ${cass.name || 'component'}`}
                onClick={() => set({ cass: term.cass.filter((_, i) => i !== at) })}
              >
                ×
              </KitButton>
            </div>
          ))}
          <KitButton kind="ghost" onClick={() => set({ cass: [...term.cass, { name: '', percentage: 10 }] })}>
            + Add CASS Component
          </KitButton>

          <h4 className={styles.subhead}>Holidays &amp; Breaks</h4>
          {term.holidays.length > 0 && (
            <div className={`${styles.line} ${styles.holiday} ${styles.muted}`} aria-hidden="true">
              <span>Name</span>
              <span>Start</span>
              <span>End</span>
            </div>
          )}
          {term.holidays.map((holiday, at) => (
            <div className={`${styles.line} ${styles.holiday}`} key={holiday.id ?? `new-${at}`}>
              <KitInput
                placeholder="Holiday name"
                value={holiday.title}
                onChange={(event) => setHoliday(at, { title: event.target.value })}
              />
              <KitInput
                type="date"
                aria-label={`Start of ${holiday.title || 'holiday'}`}
                value={toUtcDayKey(holiday.startDate ?? '')}
                onChange={(event) => setHoliday(at, { startDate: event.target.value })}
              />
              <KitInput
                type="date"
                aria-label={`End of ${holiday.title || 'holiday'}`}
                value={toUtcDayKey(holiday.endDate ?? '')}
                onChange={(event) => setHoliday(at, { endDate: event.target.value })}
              />
              <KitButton
                kind="ghost"
                aria-label={`Remove ${holiday.title || 'holiday'}`}
                onClick={() => set({ holidays: term.holidays.filter((_, i) => i !== at) })}
              >
                ×
              </KitButton>
            </div>
          ))}
          <KitButton
            kind="ghost"
            onClick={() => set({ holidays: [...term.holidays, { title: '', startDate: '', endDate: '' }] })}
          >
            + Add Holiday
          </KitButton>

          <div className={styles.buttons}>
            {sessionActive && !isCurrent && (
              <KitButton kind="ghost" onClick={props.onSetCurrent}>
                Set as Current Term
              </KitButton>
            )}
            <KitButton kind="danger" onClick={props.onDelete} disabled={deleting}>
              {deleting ? 'Deleting…' : 'Delete Term'}
            </KitButton>
            {dirty && (
              <KitButton onClick={props.onSave} disabled={saving}>
                {saving ? 'Saving…' : 'Save Term'}
              </KitButton>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
