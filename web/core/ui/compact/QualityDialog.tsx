import type { ReactNode } from 'react';
import { KitButton, kitStyles } from './kit';
import styles from './QualityDialog.module.css';

/** A wide dialog of the quality screens: the title, the body, and the given buttons followed by "Close". */
export function QualityDialog({
  title,
  onClose,
  footer,
  children,
}: {
  title: string;
  onClose: () => void;
  footer?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div
      className={styles.backdrop}
      onKeyDown={(event) => {
        if (event.key === 'Escape') onClose();
      }}
    >
      <div className={styles.dialog} role="dialog" aria-modal="true" aria-label={title}>
        <h2 className={kitStyles.modalTitle}>{title}</h2>
        <div className={kitStyles.modalBody}>{children}</div>
        <div className={kitStyles.modalFoot}>
          {footer}
          <KitButton kind="ghost" onClick={onClose}>
            Close
          </KitButton>
        </div>
      </div>
    </div>
  );
}

/** Remarks about the figures shown, as a bullet list; nothing when there are none. */
export function DataNotes({ items }: { items: ReadonlyArray<string> | null | undefined }) {
  if (!items?.length) return null;
  return (
    <ul className={styles.notes}>
      {items.map((item) => (
        <li key={item}>{item}</li>
      ))}
    </ul>
  );
}
