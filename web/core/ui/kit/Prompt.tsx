import { useId, type ReactNode } from 'react';
import { Button } from './Button';
import { KitDialog } from '../compact/kit';
import styles from './Prompt.module.css';

export interface PromptProps {
  header?: ReactNode;
  text?: ReactNode;
  show: boolean;
  setShow: (show: boolean) => void;
  /** "Ok": the caller closes the prompt when it is done. */
  onClick?: () => void;
  cancel?: () => void;
  /** Extra content between the text and the buttons (the text prompt's field). */
  children?: ReactNode;
}

/** A confirmation card with "Cancel" and "Ok" on the kit's dialog box; Escape cancels. */
export function Prompt({ header, text, show, setShow, onClick, cancel, children }: PromptProps) {
  const headerId = useId();
  const textId = useId();
  const dismiss = () => {
    setShow(false);
    cancel?.();
  };
  if (!show) return null;
  return (
    // Without a header the question itself names the card.
    <KitDialog
      className={styles.card}
      onClose={dismiss}
      labelledBy={header ? headerId : text ? textId : undefined}
      describedBy={header && text ? textId : undefined}
    >
      {header && (
        <h2 id={headerId} className={styles.header}>
          {header}
        </h2>
      )}
      {text && (
        <p id={textId} className={styles.text}>
          {text}
        </p>
      )}
      {children}
      <div className={styles.actions}>
        <Button className={styles.cancel} onClick={dismiss}>
          Cancel
        </Button>
        <Button onClick={onClick}>Ok</Button>
      </div>
    </KitDialog>
  );
}
