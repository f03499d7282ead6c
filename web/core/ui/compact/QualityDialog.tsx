import type { ReactNode } from 'react';
import { KitButton, KitDialogFrame } from './kit';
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
    <KitDialogFrame
      title={title}
      onClose={onClose}
      backdropClass={styles.backdrop}
      dialogClass={styles.dialog}
      footer={
        <>
          {footer}
          <KitButton kind="ghost" onClick={onClose}>
            Close
          </KitButton>
        </>
      }
    >
      {children}
    </KitDialogFrame>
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
