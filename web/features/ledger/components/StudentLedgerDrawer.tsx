import { useState } from 'react';
import { KitModal } from '@/core/ui/compact/kit';
import { STUDENT_LEDGER, type LedgerLink } from '../api/ledgerOperations';
import { useLedgerList } from '../hooks/useLedgerList';
import { LedgerEntryList } from './LedgerEntryList';
import { opensHistory, RecordHistoryDrawer } from './RecordHistoryDrawer';

export interface StudentLedgerDrawerProps {
  student: string;
  term?: string | null;
  title?: string | null;
  onClose: () => void;
}

/** The ledger entries about one student; a followed link opens that record's history in its place. */
export function StudentLedgerDrawer({ student, term, title, onClose }: StudentLedgerDrawerProps) {
  const [linked, setLinked] = useState<LedgerLink | null>(null);
  const list = useLedgerList(STUDENT_LEDGER, 'studentLedger', { student, term: term ?? null });
  if (linked) {
    return (
      <RecordHistoryDrawer model={linked.model} id={linked.id} title={linked.label} onClose={() => setLinked(null)} />
    );
  }
  return (
    <KitModal title={title || "Student's record history"} onClose={onClose}>
      <LedgerEntryList
        title={title}
        {...list}
        onLink={(link) => {
          if (opensHistory(link)) setLinked(link);
        }}
      />
    </KitModal>
  );
}
