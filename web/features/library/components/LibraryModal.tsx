import type { ReactNode } from 'react';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';

export interface LibraryModalProps {
  title: string;
  onClose: () => void;
  onAct: () => void;
  actionLabel: string;
  busyLabel?: string;
  busy: boolean;
  canAct: boolean;
  children?: ReactNode;
}

/**
 * The catalogue's windows: "Cancel" and one action whose label says what it does. While the action
 * runs neither the backdrop nor Escape closes the window, so a loan or return half-sent is not
 * left without its outcome.
 */
export function LibraryModal({
  title,
  onClose,
  onAct,
  actionLabel,
  busyLabel = 'Saving…',
  busy,
  canAct,
  children,
}: LibraryModalProps) {
  const close = () => {
    if (!busy) onClose();
  };
  return (
    <div
      className={kitStyles.backdrop}
      onClick={(event) => event.target === event.currentTarget && close()}
      onKeyDown={(event) => event.key === 'Escape' && close()}
    >
      <div className={kitStyles.modal} role="dialog" aria-modal="true" aria-label={title}>
        <h2 className={kitStyles.modalTitle}>{title}</h2>
        <div className={kitStyles.modalBody}>{children}</div>
        <div className={kitStyles.modalFoot}>
          <KitButton kind="ghost" disabled={busy} onClick={close}>
            Cancel
          </KitButton>
          <KitButton disabled={busy || !canAct} onClick={onAct}>
            {busy ? busyLabel : actionLabel}
          </KitButton>
        </div>
      </div>
    </div>
  );
}
