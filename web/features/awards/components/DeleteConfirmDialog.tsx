import { KitButton, KitModal } from '@/core/ui/compact/kit';

export interface DeleteConfirmDialogProps {
  /** The question, naming what goes. */
  title: string;
  /** What else goes with it. */
  text: string;
  confirmLabel: string;
  deleting: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

/**
 * Asks before a record goes, and stays open with its buttons held while the removal runs, so the
 * answer (the toast, or the dialog closing) comes from where the question was asked.
 */
export function DeleteConfirmDialog({
  title,
  text,
  confirmLabel,
  deleting,
  onCancel,
  onConfirm,
}: DeleteConfirmDialogProps) {
  return (
    <KitModal
      title={title}
      onClose={() => !deleting && onCancel()}
      footer={
        <>
          <KitButton kind="ghost" onClick={onCancel} disabled={deleting}>
            Cancel
          </KitButton>
          <KitButton onClick={onConfirm} disabled={deleting}>
            {deleting ? 'Deleting…' : confirmLabel}
          </KitButton>
        </>
      }
    >
      <p>{text}</p>
    </KitModal>
  );
}
