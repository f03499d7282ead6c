import { useState } from 'react';
import { KitModal } from '@/core/ui/compact/kit';
import { RECORD_HISTORY, type LedgerLink } from '../api/ledgerOperations';
import { useLedgerList } from '../hooks/useLedgerList';
import { LedgerEntryList } from './LedgerEntryList';

export interface RecordHistoryDrawerProps {
  model: string;
  id: string;
  title?: string | null;
  onClose: () => void;
}

/** A link of an entry leads to another record's history, except a link to another entry. */
export const opensHistory = (link: LedgerLink) => link.model !== 'LedgerEvent';

/** The ledger history of one record; following a link shows the linked record's in the same window. */
export function RecordHistoryDrawer({ model, id, title, onClose }: RecordHistoryDrawerProps) {
  const [shown, setShown] = useState({ model, id, title: title ?? null });
  const list = useLedgerList(RECORD_HISTORY, 'recordHistory', { model: shown.model, id: shown.id });
  return (
    <KitModal title={shown.title || 'History'} onClose={onClose}>
      <LedgerEntryList
        title={shown.title}
        {...list}
        onLink={(link) => {
          if (opensHistory(link)) setShown({ model: link.model, id: link.id, title: link.label ?? null });
        }}
      />
    </KitModal>
  );
}
