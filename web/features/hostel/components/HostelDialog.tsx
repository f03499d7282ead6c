import { useId, type ReactNode } from 'react';
import { KitButton, KitModal, kitStyles } from '@/core/ui/compact/kit';

/** The frame of the administrator's hostel windows: title, body, "Cancel" and the action button. */
export function HostelDialog({
  title,
  onClose,
  action,
  busyLabel,
  busy,
  canAct,
  onAct,
  children,
}: {
  title: string;
  onClose: () => void;
  /** The action button's label, and the one it reads while busy. */
  action?: string;
  busyLabel?: string;
  busy?: boolean;
  canAct?: boolean;
  onAct?: () => void;
  children?: ReactNode;
}) {
  const formId = useId();
  return (
    <KitModal
      title={title}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            {action ? 'Cancel' : 'Close'}
          </KitButton>
          {action && (
            <button
              type="submit"
              form={formId}
              className={`${kitStyles.btn} ${kitStyles['btn-primary']}`}
              disabled={busy || !canAct}
            >
              {busy ? busyLabel : action}
            </button>
          )}
        </>
      }
    >
      <form
        id={formId}
        className={kitStyles.modalForm}
        onSubmit={(event) => {
          event.preventDefault();
          if (onAct && canAct && !busy) onAct();
        }}
      >
        {children}
      </form>
    </KitModal>
  );
}
