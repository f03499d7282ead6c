import { Icon } from '@mdi/react';
import { useState, type CSSProperties, type ChangeEvent } from 'react';
import { browserInputType, isInputInvalid, parseTyped, tooLongMessage, type InputKind } from './inputRules';
import { useNotify } from './useNotify';
import styles from './Input.module.css';

export interface InputProps {
  value: string | number | null | undefined;
  setValue: (value: string | number) => void;
  type?: InputKind;
  min?: number;
  max?: number;
  /** The most characters the field takes; longer text is refused with a notice. */
  len?: number;
  id?: string;
  placeholderIfValid?: string;
  placeholderIfInvalid?: string;
  /** Icon path (Material Design Icons). */
  path?: string;
  IsTouched?: boolean;
  setIsTouched?: (touched: boolean) => void;
  /** Pass the value as typed instead of trimmed. */
  useValue?: boolean;
  className?: string;
  activeStyle?: CSSProperties;
  invalidStyle?: CSSProperties;
  autoFocus?: boolean;
  onBlur?: () => void;
  onFocus?: () => void;
}

/** A validated single-line field with a leading icon. */
export function Input({
  value,
  setValue,
  type,
  min,
  max,
  len,
  id,
  placeholderIfValid = '',
  placeholderIfInvalid = '',
  path,
  IsTouched = false,
  setIsTouched,
  useValue = false,
  className,
  activeStyle,
  invalidStyle,
  autoFocus,
  onBlur,
  onFocus,
}: InputProps) {
  const notify = useNotify();
  const [focused, setFocused] = useState(false);
  const invalid = IsTouched && isInputInvalid(type, value, min);
  // NaN and absent values show as an empty field rather than the text "NaN".
  const shown = value == null || (typeof value === 'number' && Number.isNaN(value)) ? '' : value;

  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const raw = event.target.value;
    if (len !== undefined && raw.length > len) {
      notify('error', tooLongMessage(len));
      return;
    }
    setValue(parseTyped(type, raw, useValue));
  };

  const wrapperStyle = { ...(focused ? activeStyle : undefined), ...(invalid ? invalidStyle : undefined) };
  const classes = [
    styles.field,
    focused && !activeStyle ? styles.active : '',
    invalid && !invalidStyle ? styles.invalid : '',
    type === 'date' ? styles.date : '',
    className,
  ];

  return (
    <div className={classes.filter(Boolean).join(' ')} style={wrapperStyle} data-invalid={invalid || undefined}>
      {path && <Icon path={path} size={0.8} className={styles.icon} aria-hidden="true" />}
      <input
        id={id}
        type={browserInputType(type)}
        autoComplete={type === 'password' ? 'current-password' : undefined}
        value={shown}
        min={min}
        max={max}
        placeholder={invalid ? placeholderIfInvalid : placeholderIfValid}
        aria-invalid={invalid}
        autoFocus={autoFocus}
        onChange={onChange}
        onFocus={() => {
          setFocused(true);
          onFocus?.();
        }}
        onBlur={() => {
          setFocused(false);
          setIsTouched?.(true);
          onBlur?.();
        }}
      />
    </div>
  );
}
