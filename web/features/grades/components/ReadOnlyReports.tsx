/**
 * Small view-only pieces the pages about one student share: a figure tile, a status badge, a
 * titled section, and the date and percentage texts they show.
 */
import type { ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitBadge, type KitTone } from '@/core/ui/compact/kit';
import styles from './ReadOnlyReports.module.css';

/** A figure over its name; "—" without a value. */
export function ReadOnlyStat({ name, value }: { name: ReactNode; value?: ReactNode }) {
  const shown = value === null || value === undefined || value === '' ? '—' : value;
  return (
    <div className={styles.stat}>
      <div className={styles.statValue}>{shown}</div>
      <div className={styles.statName}>{name}</div>
    </div>
  );
}

// Excused is blue, a tone the kit's badges do not have.
const STATUS_TONES: Readonly<Record<string, KitTone | 'info'>> = {
  PRESENT: 'ok',
  LATE: 'warn',
  ABSENT: 'bad',
  EXCUSED: 'info',
};

/** A badge coloured by its value, showing the children or else the value in words. */
export function ReportStatusBadge({ value, children }: { value?: string | null; children?: ReactNode }) {
  if (!value && (children === null || children === undefined || children === '')) return null;
  const label = children ?? titleCase(String(value).replace(/_/g, ' ').toLowerCase());
  const tone = STATUS_TONES[String(value ?? '')];
  if (tone === 'info') return <span className={styles.info}>{label}</span>;
  return <KitBadge tone={tone ?? 'muted'}>{label}</KitBadge>;
}

const SHORT_DATE: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short', year: 'numeric' };

/** The date in this computer's locale (day, short month, year); "—" for none or an unreadable one. */
export function formatReportDate(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = new Date(value as string);
  return Number.isNaN(date.getTime()) ? '—' : date.toLocaleDateString(undefined, SHORT_DATE);
}

/** The number with that many decimals and "%"; "—" for nothing or what is not a number. */
export function formatPercent(value: unknown, decimals = 0): string {
  if (value === null || value === undefined || value === '') return '—';
  const n = Number(value);
  return Number.isFinite(n) ? `${n.toFixed(decimals)}%` : '—';
}

/** A page section: its title with the toolbar beside it, the content below. */
export function ReadOnlySection({
  title,
  toolbar,
  children,
}: {
  title: ReactNode;
  toolbar?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <section className={styles.section}>
      <div className={styles.sectionHead}>
        <h2 className={styles.sectionTitle}>{title}</h2>
        {toolbar && <div className={styles.toolbar}>{toolbar}</div>}
      </div>
      {children}
    </section>
  );
}
