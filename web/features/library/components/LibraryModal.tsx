import type { ReactNode } from 'react';
import { KitButton, KitModal } from '@/core/ui/compact/kit';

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
    <KitModal
      title={title}
      outsideCloses
      onClose={close}
      footer={
        <>
          <KitButton kind="ghost" disabled={busy} onClick={close}>
            Cancel
          </KitButton>
          <KitButton disabled={busy || !canAct} onClick={onAct}>
            {busy ? busyLabel : actionLabel}
          </KitButton>
        </>
      }
    >
      {children}
    </KitModal>
  );
}
