import { useRef, useState } from 'react';
import styles from './QuestionEditor.module.css';

export interface TipProps {
  text?: string;
  className?: string;
  containerClass?: string;
}

const cx = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(' ');

/** A help icon whose text shows above it while the pointer (or the keyboard's focus) is on it. */
export function Tip({ text = '', className, containerClass }: TipProps) {
  const [open, setOpen] = useState(false);
  const [below, setBelow] = useState(false);
  const anchor = useRef<HTMLSpanElement>(null);
  const show = () => {
    // Flipped below the icon when there is no room above it.
    setBelow((anchor.current?.getBoundingClientRect().top ?? 200) < 120);
    setOpen(true);
  };
  return (
    <span
      ref={anchor}
      className={cx(styles.tip, containerClass)}
      onMouseEnter={show}
      onMouseLeave={() => setOpen(false)}
      onFocus={show}
      onBlur={() => setOpen(false)}
      // Reachable by Tab so a keyboard can open the tip as a pointer's hover does.
      // eslint-disable-next-line jsx-a11y/no-noninteractive-tabindex
      tabIndex={text ? 0 : -1}
      aria-label={text || undefined}
    >
      <span aria-hidden="true" className={cx(styles.tipIcon, className)}>
        ?
      </span>
      {open && text && (
        <span role="tooltip" className={cx(styles.tipBox, below && styles.tipBelow)}>
          {text}
        </span>
      )}
    </span>
  );
}
