import { useMemo, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton, KitModal } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { eventDateText, type SchoolEvent } from '@/features/events';
import { useSessionTermOptions } from '@/features/structure';
import { monthBounds, monthTitle, overlapping, type ShownMonth } from '../utils/calendarDays';
import { saveCalendarExport } from '../utils/calendarExport';
import {
  datedTerms,
  EXPORT_FORMATS,
  exportLine,
  exportRange,
  exportRefusal,
  type ExportFormat,
  type ExportPeriod,
  type TermLike,
} from '../utils/exportRange';
import styles from './Calendar.module.css';

export interface CalendarExportDialogProps {
  shown: ShownMonth;
  /** The school's terms in term order. */
  terms: readonly TermLike[];
  events: readonly SchoolEvent[];
  filteredEvents: readonly SchoolEvent[];
  filtersOn: boolean;
  schoolName: string | null | undefined;
  termName: (id: string | null | undefined) => string;
  onClose: () => void;
}

const termLabel = (term: TermLike) =>
  `${term.name ?? ''} (${eventDateText({ startDate: term.start ?? '', endDate: term.end ?? null })})`;

/** The calendar of a month, a year, a term or chosen dates as a calendar PDF, a table PDF or a CSV file. */
export function CalendarExportDialog(props: CalendarExportDialogProps) {
  const { shown, terms, events, filteredEvents, filtersOn, schoolName, termName, onClose } = props;
  const notify = useNotify();
  const options = useSessionTermOptions();
  const dated = useMemo(() => datedTerms(terms), [terms]);
  const sessions = useMemo(
    () =>
      options.sessions
        .map((session) => ({ ...session, dated: datedTerms(session.terms) }))
        .filter((session) => session.dated.length > 0),
    [options.sessions],
  );
  const bounds = monthBounds(shown.year, shown.month);
  const [format, setFormat] = useState<ExportFormat>('CALENDAR_PDF');
  const [period, setPeriod] = useState<ExportPeriod>('MONTH');
  const [termId, setTermId] = useState(() => dated[dated.length - 1]?.id ?? '');
  const [chosenSession, setChosenSession] = useState('');
  const [from, setFrom] = useState(bounds.first);
  const [to, setTo] = useState(bounds.last);
  const [onlyMatching, setOnlyMatching] = useState(true);
  const [working, setWorking] = useState(false);

  const sessionId =
    chosenSession ||
    options.sessionOfTerm(termId)?.id ||
    sessions.find((s) => s.dated.some((t) => t.id === termId))?.id ||
    sessions[sessions.length - 1]?.id ||
    '';
  const termChoices: TermLike[] = sessions.length ? (sessions.find((s) => s.id === sessionId)?.dated ?? []) : dated;
  const term = termChoices.find((t) => t.id === termId) ?? dated.find((t) => t.id === termId) ?? null;

  const chosen = filtersOn && onlyMatching ? filteredEvents : events;
  const range = exportRange({ period, shown, term, from, to });
  const count = useMemo(
    () => (range ? overlapping(chosen, range.from, range.to).length : 0),
    [chosen, range?.from, range?.to],
  );
  const refused = exportRefusal(format, range) !== null;

  const download = async () => {
    if (!range || refused) return;
    setWorking(true);
    try {
      await saveCalendarExport({ format, range, events: chosen, schoolName, termName });
      onClose();
    } catch (error) {
      console.error('[CalendarExportDialog] could not make the file:', error);
      notify('error', errorText(error, 'Could not make the file'));
      setWorking(false);
    }
  };

  return (
    <KitModal
      title="Download calendar"
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton onClick={() => void download()} disabled={!range || refused || working}>
            {working ? 'Making file…' : 'Download'}
          </KitButton>
        </>
      }
    >
      <fieldset className={styles.choices}>
        <legend>Format</legend>
        {EXPORT_FORMATS.map((option) => (
          <label key={option.value} className={styles.choice}>
            <input
              type="radio"
              name="calendar-format"
              value={option.value}
              checked={format === option.value}
              onChange={() => setFormat(option.value)}
            />
            <span>
              {option.label} <span className={styles.muted}>{option.hint}</span>
            </span>
          </label>
        ))}
      </fieldset>
      <fieldset className={styles.choices}>
        <legend>Period</legend>
        {(
          [
            ['MONTH', monthTitle(shown), false],
            ['YEAR', `The whole of ${shown.year}`, false],
            ['TERM', dated.length ? 'A term' : 'A term (no term has dates)', dated.length === 0],
            ['CUSTOM', 'Choose dates', false],
          ] as Array<[ExportPeriod, string, boolean]>
        ).map(([value, label, disabled]) => (
          <label key={value} className={styles.choice}>
            <input
              type="radio"
              name="calendar-period"
              value={value}
              checked={period === value}
              disabled={disabled}
              onChange={() => setPeriod(value)}
            />
            {label}
          </label>
        ))}
      </fieldset>
      {period === 'TERM' && (
        <div className={styles.row}>
          {sessions.length > 0 && (
            <label className={styles.field}>
              Session
              <select
                value={sessionId}
                onChange={(e) => {
                  const next = sessions.find((s) => s.id === e.target.value);
                  setChosenSession(e.target.value);
                  setTermId(next?.dated[next.dated.length - 1]?.id ?? '');
                }}
              >
                {sessions.map((session) => (
                  <option key={session.id} value={session.id}>
                    {session.label}
                  </option>
                ))}
              </select>
            </label>
          )}
          <label className={styles.field}>
            Term
            <select value={term?.id ?? ''} onChange={(e) => setTermId(e.target.value)}>
              {!term && <option value="">Select a term…</option>}
              {termChoices.map((t) => (
                <option key={t.id} value={t.id}>
                  {termLabel(t)}
                </option>
              ))}
            </select>
          </label>
        </div>
      )}
      {period === 'CUSTOM' && (
        <div className={styles.row}>
          <label className={styles.field}>
            From
            <input type="date" value={from} onChange={(e) => setFrom(e.target.value)} />
          </label>
          <label className={styles.field}>
            To
            <input type="date" value={to} min={from || undefined} onChange={(e) => setTo(e.target.value)} />
          </label>
        </div>
      )}
      {filtersOn && (
        <label className={styles.choice}>
          <input type="checkbox" checked={onlyMatching} onChange={(e) => setOnlyMatching(e.target.checked)} />
          Only the events that match the filters
        </label>
      )}
      <p className={styles.line} role="status">
        {exportLine(format, range, count)}
      </p>
    </KitModal>
  );
}
