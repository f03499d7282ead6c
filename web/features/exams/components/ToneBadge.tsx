import type { ReactNode } from 'react';
import { TREND_LABELS, TREND_TONES, passRateTone, passText, type Tone, type Trend } from '../utils/analyticsRules';
import styles from './ExamAnalytics.module.css';

/** A small rounded label in one of the analytics tones. */
export function ToneBadge({ tone, children }: { tone: Tone; children: ReactNode }) {
  return (
    <span className={styles.badge} data-tone={tone}>
      {children}
    </span>
  );
}

/** A subject's or the school's trend as a badge. */
export function TrendBadge({ trend }: { trend: Trend }) {
  return <ToneBadge tone={TREND_TONES[trend]}>{TREND_LABELS[trend]}</ToneBadge>;
}

/** "Pass " and the rate, toned by the rate. */
export function PassBadge({ rate }: { rate: number | null }) {
  return <ToneBadge tone={passRateTone(rate)}>{passText(rate)}</ToneBadge>;
}
