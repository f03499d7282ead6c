import type { ReactNode } from 'react';
import { KitButton, KitModal } from '../compact/kit';
import { CONFIRM_LABELS, type ConfirmDialogOptions } from './confirmDialog';

export interface HeldConfirmProps extends ConfirmDialogOptions {
  /** The question, naming what goes; also the dialog's name. */
  title: string;
  /** What else goes with it (a name in it may be marked out). */
  text: ReactNode;
  /** True while the confirmed work runs: both answers are held and the confirm button says so. */
  busy: boolean;
  /** The confirm button's text while `busy`. */
  busyLabel?: string;
  onCancel: () => void;
  onConfirm: () => void;
}

/**
 * The confirm for work whose outcome the screen reports where the question was asked: unlike
 * `confirmDialog`, which answers at once, it stays open with its buttons held while the work runs,
 * and Escape, like "Cancel", is refused until it ends.
 */
export function HeldConfirm({
  title,
  text,
  confirmLabel = CONFIRM_LABELS.confirmLabel,
  cancelLabel = CONFIRM_LABELS.cancelLabel,
  busy,
  busyLabel = 'Deleting…',
  onCancel,
  onConfirm,
}: HeldConfirmProps) {
  return (
    <KitModal
      title={title}
      onClose={() => !busy && onCancel()}
      footer={
        <>
          <KitButton kind="ghost" onClick={onCancel} disabled={busy}>
            {cancelLabel}
          </KitButton>
          <KitButton onClick={onConfirm} disabled={busy}>
            {busy ? busyLabel : confirmLabel}
          </KitButton>
        </>
      }
    >
      <p>{text}</p>
    </KitModal>
  );
}
