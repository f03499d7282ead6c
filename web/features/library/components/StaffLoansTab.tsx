import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { formatDate, humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { LIBRARY_LOANS, type DeskLoan } from '../api/libraryOperations';
import { personName } from '../utils/libraryRules';
import { StaffReturnDialog } from './StaffReturnDialog';

/** The variables of the desk's loan list: the loans still out, or only the overdue ones. */
export const deskLoansInput = (schoolId: string | undefined, overdueOnly: boolean) => ({
  school: schoolId,
  ...(overdueOnly ? { overdueOnly: true } : { status: 'BORROWED' }),
  limit: 300,
});

/** The loans still out, or those past their due date, each with its return. */
export function StaffLoansTab({ schoolId, overdueOnly }: { schoolId: string | undefined; overdueOnly: boolean }) {
  const [returning, setReturning] = useState<DeskLoan | null>(null);
  const query = useQuery<{ bookLoans: { items: DeskLoan[] } }>(LIBRARY_LOANS, {
    variables: { input: deskLoansInput(schoolId, overdueOnly) },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });

  const columns: Array<KitColumn<DeskLoan>> = [
    { head: 'Book', cell: (loan) => loan.book?.title || 'Book' },
    {
      head: 'Borrower',
      cell: (loan) => (
        <div>
          {personName(loan.borrower, '')}
          <div>{humanizeEnum(loan.borrower?.model)}</div>
        </div>
      ),
    },
    { head: 'Borrowed', cell: (loan) => formatDate(loan.dateBorrowed) },
    {
      head: 'Due',
      cell: (loan) => (
        <KitBadge tone={loan.status === 'OVERDUE' ? 'bad' : 'muted'}>{formatDate(loan.dueDate)}</KitBadge>
      ),
    },
    {
      head: 'Return',
      cell: (loan) => (
        <KitButton kind="ghost" onClick={() => setReturning(loan)}>
          Return
        </KitButton>
      ),
    },
  ];

  return (
    <>
      <KitTable
        columns={columns}
        rows={query.data?.bookLoans.items}
        state={{ loading: query.loading, error: query.error }}
        empty={overdueOnly ? 'Nothing is overdue.' : 'No books are out.'}
      />
      {returning && (
        <StaffReturnDialog
          loan={returning}
          onClose={() => setReturning(null)}
          onSaved={() => query.refetch().catch(() => undefined)}
        />
      )}
    </>
  );
}
