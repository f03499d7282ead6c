import type { ReactNode } from 'react';
import type { TrendDay } from '../utils/figures';
import styles from './AdminStudentAttendance.module.css';

interface FigureTile {
  /** The tile's word, also its name for assistive technology. */
  label: string;
  value: ReactNode;
  note?: ReactNode;
}

export interface DayFigures {
  present: number;
  presentShare: number;
  absent: number;
  excused: number;
  notMarked: number;
}

/**
 * A roster's day in tiles (present with its share of `count`, absent, excused, on leave when the
 * roster has leave, not marked, and the late tile under its own word), then its last 30 days as a
 * column each.
 */
export function AttendanceFigures({
  figures,
  count,
  onLeave,
  late,
  trendTitle,
  trend,
}: {
  figures: DayFigures;
  count: number;
  onLeave?: number;
  late: readonly [string, number];
  trendTitle: string;
  trend: readonly TrendDay[];
}) {
  const tiles: FigureTile[] = [
    { label: 'Present', value: figures.present, note: `${figures.presentShare}% of ${count}` },
    { label: 'Absent', value: figures.absent },
    { label: 'Excused', value: figures.excused },
    ...(onLeave === undefined ? [] : [{ label: 'On leave', value: onLeave }]),
    { label: 'Not marked', value: figures.notMarked },
    { label: late[0], value: late[1] },
  ];
  return (
    <>
      <div className={styles.tiles}>
        {tiles.map((tile) => (
          <div key={tile.label} className={styles.tile} aria-label={tile.label}>
            <strong>{tile.value}</strong> {tile.label}
            {tile.note !== undefined && <small>{tile.note}</small>}
          </div>
        ))}
      </div>
      <section aria-label={trendTitle}>
        <h2>{trendTitle}</h2>
        {trend.length === 0 ? (
          <p>No attendance records in the last 30 days</p>
        ) : (
          <div className={styles.trend}>
            {trend.map((d) => (
              <div key={d.date} className={styles.column} title={d.tooltip}>
                <div className={styles.fill} style={{ height: `${d.height}%` }} />
              </div>
            ))}
          </div>
        )}
      </section>
    </>
  );
}
