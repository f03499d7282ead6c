import { useEffect, useId, useRef } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import { enterFocus } from './containFocus';
import type { ProgressJob } from './useProgressJob';
import styles from './ProgressNotice.module.css';

/**
 * The notice of a long job (an import, a backup, a PDF): its label, a bar that fills when the job
 * reports steps and runs along when it cannot, and "Cancel". Focus moves to "Cancel" while it shows,
 * since the button that started the job is usually disabled meanwhile, and goes back afterwards.
 */
export function ProgressNotice({ job }: { job: ProgressJob }) {
  const running = job.current;
  if (!running) return null;
  return <RunningNotice job={job} />;
}

function RunningNotice({ job }: { job: ProgressJob }) {
  const running = job.current!;
  const labelId = useId();
  const noticeRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    // "Cancel" is the notice's one control, so it is the one focus goes to.
    const notice = noticeRef.current;
    return notice ? enterFocus(notice, false, running.startedFrom) : undefined;
    // Focus moves once, when the notice appears.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const { progress } = running;
  const total = progress?.total;
  const determinate = total !== undefined && total > 0;
  const done = determinate ? Math.min(progress!.done, total) : 0;
  return (
    <div ref={noticeRef} className={styles.notice} role="status">
      <span id={labelId} className={styles.label}>
        {running.label}
        {determinate && ` (${done} of ${total})`}
      </span>
      <div
        className={styles.track}
        role="progressbar"
        aria-labelledby={labelId}
        {...(determinate ? { 'aria-valuemin': 0, 'aria-valuemax': total, 'aria-valuenow': done } : {})}
      >
        <div
          className={determinate ? styles.fill : styles.runningFill}
          style={determinate ? { width: `${(done / total) * 100}%` } : undefined}
        />
      </div>
      {running.cancelling && running.stopsAtStep && <span className={styles.note}>{running.stopsAtStep}</span>}
      <KitButton kind="ghost" disabled={running.cancelling} onClick={job.cancel}>
        {running.cancelling ? 'Cancelling…' : 'Cancel'}
      </KitButton>
    </div>
  );
}
