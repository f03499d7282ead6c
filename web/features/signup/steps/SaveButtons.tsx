import { mdiArrowRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import { Button } from '@/core/ui/kit/Button';
import styles from './StepCard.module.css';

/** The main button and the skip button of a step; both save the values shown unless skipping has its own action. */
export function SaveButtons({
  onSave,
  onSkip = onSave,
  skipText,
  mainText = 'Save and Continue ',
}: {
  onSave: () => void;
  onSkip?: () => void;
  skipText: string;
  mainText?: string;
}) {
  return (
    <div className={styles.buttons}>
      <Button className={styles.primary} onClick={onSave}>
        {mainText}
        <Icon path={mdiArrowRight} size={0.7} aria-hidden="true" />
      </Button>
      <button type="button" className={styles.secondary} onClick={onSkip}>
        {skipText}
      </button>
    </div>
  );
}
