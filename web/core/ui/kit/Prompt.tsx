import { useId, type ReactNode } from 'react';
import { Button } from './Button';
import { FormContainer } from './FormContainer';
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

/** A confirmation card with "Cancel" and "Ok"; Escape cancels. */
export function Prompt({ header, text, show, setShow, onClick, cancel, children }: PromptProps) {
  const headerId = useId();
  const textId = useId();
  const dismiss = () => {
    setShow(false);
    cancel?.();
  };
  return (
    <FormContainer showForm={show} onEscape={dismiss}>
      <div
        className={styles.card}
        role="dialog"
        aria-modal="true"
        // Without a header the question itself names the card.
        aria-labelledby={header ? headerId : text ? textId : undefined}
        aria-describedby={header && text ? textId : undefined}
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
      </div>
    </FormContainer>
  );
}
