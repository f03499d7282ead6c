/**
 * Small view-only pieces the pages about a student or a class share: a figure tile, a labelled
 * field, a status chip, a titled section, the term select, the "View only" note and the
 * list-beside-detail layout.
 */
import type { ReactNode } from 'react';
import { KitBadge, type KitTone } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { bulletItems, humanizeLabel } from '../utils/readOnlyReports';
import styles from './ReadOnlyReports.module.css';

const isEmpty = (value: unknown) =>
  value === null || value === undefined || value === '' || (Array.isArray(value) && value.length === 0);

/** A figure over its name; "—" without a value. */
export function DetailStat({ name, value }: { name: ReactNode; value?: ReactNode }) {
  return (
    <div className={styles.stat}>
      <div className={styles.statValue}>{isEmpty(value) ? '—' : value}</div>
      <div className={styles.statName}>{name}</div>
    </div>
  );
}

/** A label and its value; "—" when the value is empty. */
export function DetailField({ name, value }: { name: ReactNode; value?: ReactNode }) {
  return (
    <div className={styles.field}>
      <dt className={styles.statName}>{name}</dt>
      <dd className={styles.fieldValue}>{isEmpty(value) ? '—' : value}</dd>
    </div>
  );
}

// Blue is a tone the kit's badges do not have.
type ChipTone = KitTone | 'info';
const CHIP_TONES: Readonly<Record<string, ChipTone>> = {
  SUBMITTED: 'info',
  EXCUSED: 'info',
  REVIEWED: 'ok',
  ACKNOWLEDGED: 'ok',
  SENT: 'ok',
  PUBLISHED: 'ok',
  RESOLVED: 'ok',
  PRESENT: 'ok',
  OPEN: 'warn',
  LATE: 'warn',
  MODERATE: 'warn',
  ESCALATED: 'bad',
  ABSENT: 'bad',
  MAJOR: 'bad',
  SEVERE: 'bad',
};

/** A chip coloured by its value (grey for any value it does not know), showing the children or the value in words. */
export function StatusChip({ value, children }: { value?: string | null; children?: ReactNode }) {
  if (!value && isEmpty(children)) return null;
  const label = isEmpty(children) ? humanizeLabel(value) : children;
  const tone = CHIP_TONES[String(value ?? '')] ?? 'muted';
  if (tone === 'info') return <span className={styles.info}>{label}</span>;
  return <KitBadge tone={tone}>{label}</KitBadge>;
}

/**
 * A titled part of a page or a detail, with an optional toolbar beside the title; the empty
 * text ("Nothing recorded." unless named) stands in for content that is missing.
 */
export function DetailSection({
  title,
  toolbar,
  children,
  empty = 'Nothing recorded.',
}: {
  title: ReactNode;
  toolbar?: ReactNode;
  children?: ReactNode;
  empty?: ReactNode;
}) {
  const missing = children === null || children === undefined || children === false || children === '';
  return (
    <section className={styles.section}>
      <div className={styles.sectionHead}>
        <h2 className={styles.sectionTitle}>{title}</h2>
        {toolbar && <div className={styles.toolbar}>{toolbar}</div>}
      </div>
      {missing ? <p className={styles.muted}>{empty}</p> : children}
    </section>
  );
}

/** The texts of a list as bullets; nothing when none are left. */
export function bulletList(items: unknown): ReactNode {
  const texts = bulletItems(items);
  if (texts.length === 0) return null;
  return (
    <ul className={styles.bullets}>
      {texts.map((text, i) => (
        <li key={i}>{text}</li>
      ))}
    </ul>
  );
}

/** Stored free text (a comment, a note) shown as rich text; nothing when it is blank. */
export function richText(value: unknown): ReactNode {
  return typeof value === 'string' && value.trim() ? <RenderHTML text={value} /> : null;
}

/** The badge that says a page only shows. */
export const ViewOnlyNote = () => <KitBadge>View only</KitBadge>;

export interface TermOption {
  id: string;
  name?: string | null;
}

/** "Term": one choice per term, after "All terms" (no term) unless `allowAll` is false. */
export function TermSelect({
  terms,
  value,
  onChange,
  allowAll = true,
}: {
  terms: readonly TermOption[];
  value: string | null;
  onChange: (termId: string | null) => void;
  allowAll?: boolean;
}) {
  return (
    <label className={styles.termSelect}>
      <span>Term</span>
      <select value={value ?? ''} onChange={(event) => onChange(event.target.value || null)}>
        {allowAll && <option value="">All terms</option>}
        {terms.map((term) => (
          <option key={term.id} value={term.id}>
            {term.name ?? ''}
          </option>
        ))}
      </select>
    </label>
  );
}

export interface ListEntry {
  id: string;
  title: ReactNode;
  subtitle?: ReactNode;
  chip?: ReactNode;
}

/** A column of entries as buttons, the selected one highlighted, with its detail beside it. */
export function ListWithDetail({
  label,
  entries,
  selected,
  onSelect,
  children,
}: {
  label: string;
  entries: readonly ListEntry[];
  selected: string | null;
  onSelect: (id: string) => void;
  children?: ReactNode;
}) {
  return (
    <div className={styles.split}>
      <ul className={styles.entries} aria-label={label}>
        {entries.map((entry) => (
          <li key={entry.id}>
            <button
              type="button"
              className={styles.entry}
              aria-pressed={entry.id === selected}
              onClick={() => onSelect(entry.id)}
            >
              <span className={styles.entryText}>
                <strong>{entry.title}</strong>
                {entry.subtitle && <span className={styles.statName}>{entry.subtitle}</span>}
              </span>
              {entry.chip}
            </button>
          </li>
        ))}
      </ul>
      <div className={styles.detail}>{children}</div>
    </div>
  );
}

/** A notice line of a view (loading, empty, an error). */
export const ViewNotice = ({ children, alert }: { children: ReactNode; alert?: boolean }) => (
  <p className={alert ? styles.error : styles.muted} role={alert ? 'alert' : undefined}>
    {children}
  </p>
);

// The names the pages about one student were first built with.
export { DetailStat as ReadOnlyStat, StatusChip as ReportStatusBadge, DetailSection as ReadOnlySection };
export { formatShortDate as formatReportDate, formatPercent } from '../utils/readOnlyReports';
