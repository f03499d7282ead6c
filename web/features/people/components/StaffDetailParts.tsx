import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import { Card } from '@/core/ui/kit/Card';
import { ratingStars } from '../utils/staffDetail';
import styles from './StaffDetailParts.module.css';

/** A card of the staff detail pages: icon, title, an optional note and the body. */
export function DetailSection({
  icon,
  title,
  note,
  children,
}: {
  icon: string;
  title: string;
  note?: string;
  children: ReactNode;
}) {
  return (
    <section aria-label={title}>
      <Card className={styles.section}>
        <div className={styles.sectionHead}>
          <Icon path={icon} size={0.9} aria-hidden="true" />
          <h3 className={styles.sectionTitle}>{title}</h3>
        </div>
        {note && <p className={styles.note}>{note}</p>}
        {children}
      </Card>
    </section>
  );
}

const isEmpty = (value: unknown) => value === undefined || value === null || value === '';

/** A label and its value; an absent or empty value reads "Not set". */
export function DetailField({ label, value, mono }: { label: string; value?: ReactNode; mono?: boolean }) {
  const empty = isEmpty(value);
  return (
    <div className={styles.field}>
      <span className={styles.label}>{label}</span>
      <span className={[empty ? styles.muted : '', mono && !empty ? styles.mono : ''].filter(Boolean).join(' ')}>
        {empty ? 'Not set' : value}
      </span>
    </div>
  );
}

export type ChipTone = 'default' | 'green' | 'red' | 'amber' | 'teal' | 'accent';

export function DetailChip({ tone = 'default', children }: { tone?: ChipTone; children: ReactNode }) {
  return (
    <span className={[styles.chip, tone === 'default' ? '' : styles[tone]].filter(Boolean).join(' ')} data-tone={tone}>
      {children}
    </span>
  );
}

/** Five stars for a rating out of five, with the value; "No ratings yet" without one. */
export function RatingStars({ value }: { value: unknown }) {
  const stars = ratingStars(value);
  if (!stars) return <span className={styles.muted}>No ratings yet</span>;
  return (
    <span className={styles.stars} aria-label={stars.text}>
      {[1, 2, 3, 4, 5].map((n) => (
        <span key={n} className={n <= stars.filled ? styles.filled : styles.empty} aria-hidden="true">
          ★
        </span>
      ))}
      <span>{stars.text}</span>
    </span>
  );
}
