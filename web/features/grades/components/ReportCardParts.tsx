import { Calendar } from 'react-feather';
import type { ReactNode } from 'react';
import { sentenceCase } from '@/core/format/textCase';
import type { CardTotals, CassNoteLines, SubjectRow, TerminalReportData } from '../utils/terminalReport';
import { cellKind, detailValue, type CardPreferences } from '../utils/reportCardLayout';
import { ProgressBar } from './ProgressBar';
import styles from './TerminalReport.module.css';

/** What every card style is drawn from. */
export interface CardModel {
  report: TerminalReportData;
  prefs: CardPreferences;
  rows: SubjectRow[];
  heads: string[];
  totals: CardTotals;
  note: CassNoteLines;
  classLabel: string;
  studentName: string;
  /** The attendance text with the term's school days (Classic) and without them. */
  attendance: { classic: string; plain: string };
  student: { sex?: unknown; age?: number; image?: string | null };
  classSize: number;
  nextTermBegins: string;
  classTeacherName: string;
  schoolName: string;
  termName: string;
  showBehaviouralNote: boolean;
}

/** "Name: value" — a number as it is, a text in title case; the value is left out when empty or 0. */
export function Detail({ name, value }: { name: string; value: unknown }) {
  return (
    <p className={styles.detail}>
      <span className={styles.detailName}>{name}:</span> {detailValue(value)}
    </p>
  );
}

const TODAY = new Intl.DateTimeFormat(undefined, { weekday: 'short', month: 'short', day: 'numeric' });

/** Today's date beside a calendar icon. */
export function GetDate() {
  return (
    <span className={styles.date}>
      <Calendar size={14} aria-hidden /> {TODAY.format(new Date())}
    </span>
  );
}

function Cell({ value }: { value: unknown }) {
  const kind = cellKind(value);
  if (kind === 'bar') return <ProgressBar width={value as number} />;
  if (kind === 'image') return <img className={styles.cellImage} src={String(value)} alt="" />;
  return <span className={kind === 'centred' ? styles.centred : undefined}>{String(value ?? '')}</span>;
}

/** A heading and a table of rows; numbers are drawn as bars, long addresses as images. */
export function Table({ heading, head, rows }: { heading: string; head?: string[]; rows: unknown[][] }) {
  return (
    <section className={styles.tableBlock} aria-label={heading}>
      <h3 className={styles.tableHeading}>{heading}</h3>
      <table className={styles.table}>
        {head && (
          <thead>
            <tr>
              {head.map((h) => (
                <th key={h}>{h}</th>
              ))}
            </tr>
          </thead>
        )}
        <tbody>
          {rows.map((row, r) => (
            <tr key={r}>
              {row.map((cell, c) => (
                <td key={c}>
                  <Cell value={cell} />
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

/** The lines under a subject table: what ABS and EX mean, rescaled totals, then scores not entered. */
export function CassNote({ note }: { note: CassNoteLines }) {
  if (note.lines.length === 0 && !note.warning) return null;
  return (
    <div className={styles.cassNote}>
      {note.lines.map((line) => (
        <p key={line}>{line}</p>
      ))}
      {note.warning && (
        <p className={styles.warning} role="note">
          {note.warning}
        </p>
      )}
    </div>
  );
}

/** A comment, note or summary in sentence case; "Nill" when there is none. */
export function LongText({ children }: { children: string | null | undefined }) {
  return <p className={styles.longText}>{sentenceCase(children)}</p>;
}

export function Block({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.block} aria-label={title}>
      <h3 className={styles.blockTitle}>{title}</h3>
      {children}
    </section>
  );
}
