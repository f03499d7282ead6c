import { trendMark, trendTooltip } from '../utils/studentList';
import styles from './Students.module.css';

/** The table's arrow against last term, coloured by the direction; nothing without a change figure. */
export function TrendArrow({ difference }: { difference: unknown }) {
  const mark = trendMark(difference);
  if (!mark) return null;
  return (
    <span style={{ color: mark.color }} title={trendTooltip(mark)} aria-label={mark.word}>
      {` ${mark.arrow}`}
    </span>
  );
}

/** The card's badge: the arrow and the change in points. */
export function TrendBadge({ difference }: { difference: unknown }) {
  const mark = trendMark(difference);
  if (!mark) return null;
  return (
    <span className={`${styles.trend} ${styles[mark.direction]}`} title={`${mark.word} vs last term`}>
      {mark.arrow} {`${mark.value}%`}
    </span>
  );
}
