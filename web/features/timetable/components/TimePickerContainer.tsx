import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { TimeSelect, type ClockChoice, type ClockPart } from '@/core/ui/widgets/TimeSelect';
import type { TimetablePeriod } from '../utils/week';
import { clockChoiceOf, clockChoiceText } from '../utils/fixedWeek';
import styles from './AdminTimetables.module.css';

export interface TimePickerContainerProps {
  closeTimePicker: () => void;
  dayIndex: number;
  periodIndex: number;
  timeStart: string;
  timeEnd: string;
  handleTimeChange: (dayIndex: number, periodIndex: number, timeStart: string, timeEnd: string) => void;
  period: TimetablePeriod;
}

/** How far to move a box so that it stays inside the window. */
export function keepInside(
  box: { left: number; right: number; top: number; bottom: number },
  view: { width: number; height: number },
): { x: number; y: number } {
  let x = 0;
  let y = 0;
  if (box.right > view.width) x = -(box.right - view.width + 40);
  else if (box.left < 0) x = 10 - box.left;
  if (box.top < 0) y = -box.top + 10;
  else if (box.bottom > view.height) y = -(box.bottom - view.height + 10);
  return { x, y };
}

/** The pop-up that sets a period's start (first period only) and end; it applies on "Set time" or a press outside. */
export function TimePickerContainer({
  closeTimePicker,
  dayIndex,
  periodIndex,
  timeStart,
  timeEnd,
  handleTimeChange,
}: TimePickerContainerProps) {
  const [start, setStart] = useState<ClockChoice>(() => clockChoiceOf(timeStart));
  const [end, setEnd] = useState<ClockChoice>(() => clockChoiceOf(timeEnd));
  const [shift, setShift] = useState({ x: 0, y: 0 });
  const boxRef = useRef<HTMLDivElement>(null);
  const latest = useRef({ start, end });
  latest.current = { start, end };

  const apply = useCallback(() => {
    const chosenStart = periodIndex === 0 ? clockChoiceText(latest.current.start) : timeStart;
    handleTimeChange(dayIndex, periodIndex, chosenStart, clockChoiceText(latest.current.end));
    closeTimePicker();
  }, [closeTimePicker, dayIndex, handleTimeChange, periodIndex, timeStart]);

  const place = useCallback(() => {
    const box = boxRef.current;
    if (!box) return;
    setShift({ x: 0, y: 0 });
    requestAnimationFrame(() => {
      const rect = box.getBoundingClientRect();
      setShift(keepInside(rect, { width: window.innerWidth, height: window.innerHeight }));
    });
  }, []);

  useLayoutEffect(place, [place]);
  useEffect(() => {
    window.addEventListener('resize', place);
    return () => window.removeEventListener('resize', place);
  }, [place]);

  useEffect(() => {
    const outside = (event: MouseEvent) => {
      if (boxRef.current && !boxRef.current.contains(event.target as Node)) apply();
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [apply]);

  const change = (set: typeof setStart) => (part: ClockPart, value: string) =>
    set((current) => ({ ...current, [part]: value }));

  return (
    <div
      ref={boxRef}
      role="dialog"
      aria-label="Period time"
      className={styles.timePicker}
      style={{ transform: `translate(${shift.x}px, ${shift.y}px)` }}
    >
      <div className={styles.pickerRow}>
        <span className={styles.pickerLabel}>Start</span>
        {periodIndex === 0 ? (
          <TimeSelect time={start} changeTime={change(setStart)} />
        ) : (
          <span>{timeStart.toLowerCase()}</span>
        )}
      </div>
      <div className={styles.pickerRow}>
        <span className={styles.pickerLabel}>End</span>
        <TimeSelect time={end} changeTime={change(setEnd)} />
      </div>
      <button type="button" className={styles.primary} onClick={apply}>
        Set time
      </button>
    </div>
  );
}
