import styles from './TimeSelect.module.css';

/** A twelve-hour clock choice; a part is "" while not yet chosen. */
export interface ClockChoice {
  hour: string;
  minute: string;
  period: string;
}

export type ClockPart = keyof ClockChoice;

export interface TimeSelectProps {
  time: ClockChoice;
  changeTime: (part: ClockPart, value: string) => void;
  className?: string;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');
const HOURS = Array.from({ length: 12 }, (_, i) => twoDigits(i + 1));
const MINUTES = Array.from({ length: 60 }, (_, i) => twoDigits(i));
const PERIODS = ['AM', 'PM'];

const FIELDS: { part: ClockPart; label: string; placeholder: string; options: string[] }[] = [
  { part: 'hour', label: 'Hour:', placeholder: 'H', options: HOURS },
  { part: 'minute', label: 'Minute:', placeholder: 'M', options: MINUTES },
  { part: 'period', label: 'Period:', placeholder: 'P', options: PERIODS },
];

/** Hour, minute and AM/PM lists; the parent holds the choice and makes the clock text it stores. */
export function TimeSelect({ time, changeTime, className }: TimeSelectProps) {
  return (
    <div className={[styles.row, className ?? ''].join(' ')}>
      {FIELDS.map(({ part, label, placeholder, options }) => (
        <div key={part} className={styles.field}>
          <label htmlFor={part}>{label}</label>
          <select id={part} value={time[part]} onChange={(event) => changeTime(part, event.target.value)}>
            <option value="" disabled>
              {placeholder}
            </option>
            {options.map((option) => (
              <option key={option} value={option}>
                {option}
              </option>
            ))}
          </select>
        </div>
      ))}
    </div>
  );
}
