import type { ReactNode } from 'react';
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

/** A confirmation card with "Cancel" and "Ok". */
export function Prompt({ header, text, show, setShow, onClick, cancel, children }: PromptProps) {
  return (
    <FormContainer showForm={show}>
      <div
        className={styles.card}
        role="dialog"
        aria-modal="true"
        aria-label={typeof header === 'string' ? header : undefined}
      >
        {header && <h2 className={styles.header}>{header}</h2>}
        {text && <p className={styles.text}>{text}</p>}
        {children}
        <div className={styles.actions}>
          <Button
            className={styles.cancel}
            onClick={() => {
              setShow(false);
              cancel?.();
            }}
          >
            Cancel
          </Button>
          <Button onClick={onClick}>Ok</Button>
        </div>
      </div>
    </FormContainer>
  );
}
