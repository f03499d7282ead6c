import type { ReactNode } from 'react';
import { LedgerWindowButton } from './LedgerWindowButton';
import { RecordHistoryDrawer } from './RecordHistoryDrawer';

export interface HistoryButtonProps {
  model: string;
  id?: string | null;
  title?: string | null;
  children?: ReactNode;
}

/** Opens the ledger history of one record; nothing for a user who may not read the ledger, or without an id. */
export function HistoryButton({ model, id, title, children = 'History' }: HistoryButtonProps) {
  return (
    <LedgerWindowButton
      about={id}
      window={(record, close) => <RecordHistoryDrawer model={model} id={record} title={title} onClose={close} />}
    >
      {children}
    </LedgerWindowButton>
  );
}
