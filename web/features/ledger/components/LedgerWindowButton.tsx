import { useState, type ReactNode } from 'react';
import { kitStyles } from '@/core/ui/compact/kit';
import { useLedgerAccess } from '../hooks/useLedgerAccess';

export interface LedgerWindowButtonProps {
  /** Whether there is anything to show (a record or student id). */
  about: string | null | undefined;
  children?: ReactNode;
  /** The history window, given how to close it. */
  window: (about: string, close: () => void) => ReactNode;
}

/**
 * A link-styled button that opens a ledger history window; nothing at all for a user who may not read
 * the ledger (or until the server says they may) or without a record to show.
 */
export function LedgerWindowButton({ about, children, window }: LedgerWindowButtonProps) {
  const canView = useLedgerAccess();
  const [open, setOpen] = useState(false);
  if (!canView || !about) return null;
  return (
    <>
      <button type="button" className={kitStyles.link} onClick={() => setOpen(true)}>
        {children}
      </button>
      {open && window(about, () => setOpen(false))}
    </>
  );
}
