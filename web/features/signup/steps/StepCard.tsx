import type { ReactNode } from 'react';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { SocketProgress } from '@/core/sync/socketHooks';
import { Step } from '../Step';
import styles from './StepCard.module.css';

export interface StepCardProps {
  heading: string;
  checklist: ReadonlyArray<{ text: string; isValid?: boolean }>;
  saving: boolean;
  progress: SocketProgress;
  /** Shows the progress circle with the server's figure while saving. */
  showPercentage?: boolean;
  children: ReactNode;
}

/** A set-up step: its checklist beside its form, or the server's progress while it saves. */
export function StepCard({ heading, checklist, saving, progress, showPercentage = false, children }: StepCardProps) {
  return (
    <section className={styles.card} aria-label={heading}>
      <div className={styles.checklist}>
        <h2>{heading}</h2>
        <ul>
          {checklist.map(({ text, isValid = false }) => (
            <Step key={text} text={text} isValid={isValid} />
          ))}
        </ul>
      </div>
      <div className={styles.body}>
        {saving ? <Spinner message={progress.text} progress={showPercentage ? progress.progress : ''} /> : children}
      </div>
    </section>
  );
}
