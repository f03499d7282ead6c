import type { OpsLive, OpsSummary } from '../api/opsRoom';
import styles from './ControlRoom.module.css';

type Tone = 'ok' | 'warn' | 'bad' | null;

/** The six counts of the day, each coloured only when it calls for attention. */
export function SummaryTiles({ summary }: { summary: OpsSummary }) {
  const tiles: Array<[string, number, Tone]> = [
    ['Open', summary.open, null],
    ['Overdue', summary.overdue, summary.overdue > 0 ? 'bad' : null],
    ['Due today', summary.dueToday, summary.dueToday > 0 ? 'warn' : null],
    ['Passed on', summary.escalated, summary.escalated > 0 ? 'warn' : null],
    ['Fixed today', summary.fixedToday, summary.fixedToday > 0 ? 'ok' : null],
    ['Not done in time (7 days)', summary.notDoneInTime, summary.notDoneInTime > 0 ? 'bad' : null],
  ];
  return (
    <div className={styles.tiles}>
      {tiles.map(([label, value, tone]) => (
        <div key={label} className={tone ? `${styles.tile} ${styles[`tile-${tone}`]}` : styles.tile} data-tile={label}>
          <div className={styles.tileValue}>{value}</div>
          <div>{label}</div>
        </div>
      ))}
    </div>
  );
}

/** Today's registers, lessons and staff on a school day; why there is no school otherwise. */
export function LiveLine({
  live,
  isSchoolDay,
  dayNote,
}: {
  live: OpsLive;
  isSchoolDay: boolean;
  dayNote?: string | null;
}) {
  if (!isSchoolDay) return dayNote ? <p className={styles.liveLine}>{dayNote}</p> : null;
  return (
    <p className={styles.liveLine}>
      Registers taken: <strong>{live.registersTaken}</strong> of <strong>{live.registersTotal}</strong> · Lessons
      started with no check-in yet: <strong>{live.lessonsNotStarted}</strong> · Staff away today:{' '}
      <strong>{live.staffAway}</strong>
    </p>
  );
}

export const OFFLINE_TEXT = 'The Control Room needs an internet connection.';
export const LOADING_TEXT = "Checking the school's records…";
export const SWITCHED_OFF_TEXT = 'The Control Room is switched off. Turn it on in Settings → Control Room.';
