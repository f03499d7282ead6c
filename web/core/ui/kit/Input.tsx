import { Icon } from '@mdi/react';
import { useEffect, useId, useRef, useState, type CSSProperties, type ChangeEvent } from 'react';
import { browserInputType, isInputInvalid, parseTyped, tooLongMessage, type InputKind } from './inputRules';
import { useNotify } from './useNotify';
import { afterPress, watchPresses } from './pointerPress';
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
  /**
   * The caller's own verdict on the value, for rules the field cannot know (a count of characters
   * without the blanks, a list): null when the value is fine, else the words shown under a field
   * that holds a value. Without it the field judges by its kind.
   */
  problem?: string | null;
  /** Pass the value as typed instead of trimmed. */
  useValue?: boolean;
  className?: string;
  activeStyle?: CSSProperties;
  invalidStyle?: CSSProperties;
  autoFocus?: boolean;
  onBlur?: () => void;
  onFocus?: () => void;
}

/**
 * A validated single-line field with a leading icon.
 *
 * The placeholder doubles as the error text, which vanishes once something is
 * typed; so the field keeps a steady name (its valid placeholder) and, while
 * invalid, is described by the error text, which is also shown under a field
 * that holds a value. An empty field shows it as its placeholder already, so
 * there the description is for screen readers only.
 *
 * Leaving the field by pressing something below it (its form's submit button)
 * turns the field invalid at once; the line waits until that press has made
 * its click, or the line would push the button from under the pointer.
 */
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
  problem,
  useValue = false,
  className,
  activeStyle,
  invalidStyle,
  autoFocus,
  onBlur,
  onFocus,
}: InputProps) {
  const notify = useNotify();
  const errorId = `${useId()}-error`;
  const [focused, setFocused] = useState(false);
  const invalid = IsTouched && (problem === undefined ? isInputInvalid(type, value, min) : Boolean(problem));
  // NaN and absent values show as an empty field rather than the text "NaN".
  const shown = value == null || (typeof value === 'number' && Number.isNaN(value)) ? '' : value;
  const error = invalid ? (shown !== '' && problem) || placeholderIfInvalid : '';
  const [lineHeld, setLineHeld] = useState(false);
  const releaseLine = useRef<(() => void) | null>(null);

  useEffect(() => {
    watchPresses();
    return () => releaseLine.current?.();
  }, []);

  const holdLineDuringPress = () => {
    releaseLine.current?.();
    releaseLine.current = afterPress(() => {
      releaseLine.current = null;
      setLineHeld(false);
    });
    setLineHeld(releaseLine.current !== null);
  };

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

  // The outer box never changes shape, so the input keeps focus while the error comes and goes.
  return (
    <div className={styles.control}>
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
          aria-label={placeholderIfValid || undefined}
          aria-invalid={invalid}
          aria-describedby={error ? errorId : undefined}
          autoFocus={autoFocus}
          onChange={onChange}
          onFocus={() => {
            setFocused(true);
            onFocus?.();
          }}
          onBlur={() => {
            holdLineDuringPress();
            setFocused(false);
            setIsTouched?.(true);
            onBlur?.();
          }}
        />
      </div>
      {error && (
        <p id={errorId} className={shown === '' || lineHeld ? styles.hiddenError : styles.error}>
          {error}
        </p>
      )}
    </div>
  );
}
