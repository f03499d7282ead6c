import type { ReactNode } from 'react';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';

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
  return (
    <div
      className={kitStyles.backdrop}
      onKeyDown={(event) => {
        if (event.key === 'Escape') onClose();
      }}
    >
      <div className={kitStyles.modal} role="dialog" aria-modal="true" aria-label={title}>
        <h2 className={kitStyles.modalTitle}>{title}</h2>
        <form
          className={kitStyles.modalBody}
          onSubmit={(event) => {
            event.preventDefault();
            if (onAct && canAct && !busy) onAct();
          }}
        >
          {children}
          <div className={kitStyles.modalFoot}>
            <KitButton kind="ghost" onClick={onClose}>
              {action ? 'Cancel' : 'Close'}
            </KitButton>
            {action && (
              <button
                type="submit"
                className={`${kitStyles.btn} ${kitStyles['btn-primary']}`}
                disabled={busy || !canAct}
              >
                {busy ? busyLabel : action}
              </button>
            )}
          </div>
        </form>
      </div>
    </div>
  );
}
