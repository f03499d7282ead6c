import { Icon } from '@mdi/react';
import { useRef, type ChangeEvent } from 'react';
import { useNotify } from '@/core/ui/kit/useNotify';
import { imageFileProblem } from './imageFile';
import styles from './UploadInput.module.css';

export interface UploadInputProps {
  id?: string;
  /** The chosen file, if any. */
  value?: File | null;
  setValue: (file: File) => void;
  placeholderIfValid?: string;
  placeholderIfInvalid?: string;
  /** Icon path (Material Design Icons). */
  path?: string;
  IsTouched?: boolean;
  /** What the hidden chooser accepts. */
  type?: string;
  className?: string;
}

/** A field that opens the file chooser and passes on a picture that meets the picker's rules. */
export function UploadInput({
  id = 'image',
  value,
  setValue,
  placeholderIfValid = '',
  placeholderIfInvalid = '',
  path,
  IsTouched = false,
  type = 'image/png,image/jpeg',
  className,
}: UploadInputProps) {
  const notify = useNotify();
  const chooser = useRef<HTMLInputElement>(null);
  const text = value?.name || (IsTouched ? placeholderIfInvalid : placeholderIfValid);

  const onChoice = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0] ?? null;
    // Emptied in every case, so choosing the same file again fires a change.
    event.target.value = '';
    const problem = imageFileProblem(file);
    if (problem) {
      notify('error', problem);
      return;
    }
    setValue(file!);
  };

  return (
    <div
      role="button"
      tabIndex={0}
      className={[styles.field, IsTouched && !value ? styles.invalid : '', className].filter(Boolean).join(' ')}
      onClick={() => chooser.current?.click()}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          chooser.current?.click();
        }
      }}
    >
      {path && <Icon path={path} size={0.8} aria-hidden="true" />}
      <span className={styles.text}>{text}</span>
      <input
        ref={chooser}
        id={id}
        type="file"
        accept={type}
        className={styles.hidden}
        onChange={onChoice}
        onClick={(event) => event.stopPropagation()}
      />
    </div>
  );
}
