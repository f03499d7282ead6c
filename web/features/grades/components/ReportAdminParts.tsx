/**
 * Pieces the administrator's mid-term and terminal report lists share: the filter row, a report's
 * collapsible card with its status chip, the counts, and the runner of one report step.
 */
import { useCallback, useState, type ReactNode } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { formatPersonName } from '@/core/format/personName';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { HistoryButton } from '@/features/ledger';
import { SessionTermFilter } from '@/features/structure';
import type { useReportAdminList } from '../hooks/useReportAdminList';
import { statusChipOf } from '../utils/reportAdministration';
import { stripTypenames } from '../utils/reportPreferences';
import styles from './ReportAdmin.module.css';

type Rec = Record<string, unknown>;
export const rec = (value: unknown): Rec => (value && typeof value === 'object' ? (value as Rec) : {});

/** The session, term and class filters and "Refresh", then whatever the list adds. */
export function ReportFilters({
  list,
  children,
}: {
  list: ReturnType<typeof useReportAdminList>;
  children?: ReactNode;
}) {
  return (
    <div className={styles.filters}>
      <SessionTermFilter
        allowAll
        data={list.options}
        sessionId={list.choice.sessionId}
        termId={list.choice.termId}
        onChange={list.setChoice}
      />
      <select
        aria-label="Class"
        value={list.classSectionId}
        onChange={(event) => list.setClassSectionId(event.target.value)}
      >
        <option value="">All classes</option>
        {list.classChoices.map((c) => (
          <option key={c.value} value={c.value}>
            {c.label}
          </option>
        ))}
      </select>
      <KitButton kind="ghost" onClick={() => void list.reload()}>
        Refresh
      </KitButton>
      {children}
    </div>
  );
}

export function StatusTag({ status }: { status: unknown }) {
  const { tone, label } = statusChipOf(status);
  return <KitBadge tone={tone}>{label}</KitBadge>;
}

/** "<class name> <section> · <term name>". */
export function classAndTerm(report: Rec): string {
  const klass = rec(report.class);
  return `${String(rec(klass.class).name ?? '')} ${String(klass.section ?? '')} · ${String(rec(report.term).name ?? '')}`;
}

export const studentNameOf = (report: Rec) =>
  report.student && typeof report.student === 'object' ? formatPersonName(report.student as Rec) : 'Unknown student';

/** A report's card: the header toggles the body, closed at first. */
export function ReportCard({
  report,
  subtitle,
  right,
  children,
}: {
  report: Rec;
  subtitle: string;
  right?: ReactNode;
  children: ReactNode;
}) {
  const [open, setOpen] = useState(false);
  const name = studentNameOf(report);
  return (
    <article className={styles.card} aria-label={name}>
      <button type="button" className={styles.cardHead} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span>
          <strong>{name}</strong>
          <span className={styles.muted}> {subtitle}</span>
        </span>
        <span className={styles.cardHeadRight}>
          {right}
          <StatusTag status={report.status} />
        </span>
      </button>
      {open && <div className={styles.cardBody}>{children}</div>}
    </article>
  );
}

/** The counts strip: [label, number] pairs. */
export function ReportCounts({ counts }: { counts: ReadonlyArray<readonly [string, number]> }) {
  return (
    <div className={styles.counts}>
      {counts.map(([label, n]) => (
        <div key={label} className={styles.count}>
          <strong>{n}</strong>
          {label}
        </div>
      ))}
    </div>
  );
}

interface Answer {
  data?: unknown;
  errors?: ReadonlyArray<{ message?: string }>;
}

/** The report record an answer carries: the field itself, or its `report` (the mid-term operations). */
function answeredRecord(data: unknown): Rec | null {
  const value = Object.values(rec(data))[0];
  const record = rec(value).report !== undefined ? rec(rec(value).report) : rec(value);
  return typeof record.id === 'string' ? record : null;
}

/**
 * Runs one report step: on success the answered status goes into the local copy (clean, so the list
 * shows it before the next sync), its notice shows and the list reloads; a thrown error or an answer
 * with errors shows the first message (else "Something went wrong.") and changes nothing.
 */
export function useReportStep(store: 'mid_term_reports' | 'terminal_reports', reload: () => unknown) {
  const notify = useNotify();
  return useCallback(
    async (send: () => Promise<Answer>, success: string): Promise<boolean> => {
      let answer: Answer;
      try {
        answer = await send();
        const message = answer?.errors?.find((e) => e?.message)?.message;
        if (message) {
          notify('error', message);
          return false;
        }
      } catch (error) {
        notify('error', errorText(error, 'Something went wrong.'));
        return false;
      }
      notify('success', success);
      await keepAnswered(store, answer?.data);
      await reload();
      return true;
    },
    [notify, reload, store],
  );
}

/** Writes a step's answered record into the local copy; a failed write waits for the next sync. */
export async function keepAnswered(store: 'mid_term_reports' | 'terminal_reports', data: unknown) {
  const record = answeredRecord(data);
  if (!record) return;
  await DB.put(store, stripTypenames(record), false).catch((error: unknown) =>
    console.error('[AdminReports] keeping the answer failed:', error),
  );
}

/** A report card's status steps, then what the list adds, then the report's ledger history. */
export function StatusActions({
  status,
  history,
  onSubmit,
  onReview,
  onAcknowledge,
  children,
}: {
  status: unknown;
  history: { model: 'MidTermReport' | 'TerminalReport'; id: string };
  onSubmit: () => void;
  onReview: () => void;
  onAcknowledge: () => void;
  children?: ReactNode;
}) {
  return (
    <div className={styles.actions}>
      {(status === 'AUTO_GENERATED' || status === 'DRAFT') && <KitButton onClick={onSubmit}>Submit</KitButton>}
      {status === 'SUBMITTED' && <KitButton onClick={onReview}>Mark reviewed</KitButton>}
      {status === 'REVIEWED' && <KitButton onClick={onAcknowledge}>Acknowledge</KitButton>}
      {children}
      <HistoryButton model={history.model} id={history.id} title="History of this report" />
    </div>
  );
}
