import { useEffect, useRef, useState, type ReactNode } from 'react';
import { Prompt } from './Prompt';
import styles from './TextPrompt.module.css';

export interface TextPromptProps {
  header?: ReactNode;
  text?: ReactNode;
  show: boolean;
  setShow: (show: boolean) => void;
  defaultValue?: string;
  placeholder?: string;
  onSubmit: (value: string) => void;
  cancel?: () => void;
}

/** A confirmation card asking for one line of text. */
export function TextPrompt({
  header,
  text,
  show,
  setShow,
  defaultValue = '',
  placeholder = '',
  onSubmit,
  cancel,
}: TextPromptProps) {
  const [value, setValue] = useState(defaultValue);
  const field = useRef<HTMLInputElement>(null);

  // Every showing starts from the default and takes the focus.
  useEffect(() => {
    if (!show) return;
    setValue(defaultValue);
    field.current?.focus();
  }, [show, defaultValue]);

  return (
    <Prompt header={header} text={text} show={show} setShow={setShow} cancel={cancel} onClick={() => onSubmit(value)}>
      <input
        ref={field}
        className={styles.field}
        value={value}
        placeholder={placeholder}
        aria-label={placeholder || undefined}
        onChange={(event) => setValue(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSubmit(value);
        }}
      />
    </Prompt>
  );
}
