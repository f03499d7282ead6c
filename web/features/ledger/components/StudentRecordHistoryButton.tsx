import type { ReactNode } from 'react';
import { LedgerWindowButton } from './LedgerWindowButton';
import { StudentLedgerDrawer } from './StudentLedgerDrawer';

export interface StudentRecordHistoryButtonProps {
  student?: string | null;
  term?: string | null;
  title?: string | null;
  children?: ReactNode;
}

/** Opens the ledger entries of one student (of one term, when given); nothing without access or a student. */
export function StudentRecordHistoryButton({
  student,
  term,
  title,
  children = 'Record history',
}: StudentRecordHistoryButtonProps) {
  return (
    <LedgerWindowButton
      about={student}
      window={(id, close) => <StudentLedgerDrawer student={id} term={term} title={title} onClose={close} />}
    >
      {children}
    </LedgerWindowButton>
  );
}
