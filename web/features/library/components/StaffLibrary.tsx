import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitPage, KitTabs } from '@/core/ui/compact/kit';
import { StaffBooksTab } from './StaffBooksTab';
import { StaffLoansTab } from './StaffLoansTab';

type Tab = 'books' | 'loans' | 'overdue';
const TABS: ReadonlyArray<readonly [Tab, string]> = [
  ['books', 'Books'],
  ['loans', 'On loan'],
  ['overdue', 'Overdue'],
];

/** The library desk of staff holding MANAGE_LIBRARY: everything on the server, nothing kept here. */
export function StaffLibrary({ role }: { role: string }) {
  const schoolId = useSchoolIdForRole(role);
  const [tab, setTab] = useState<Tab>('books');
  return (
    <KitPage title="Library" hint="The catalog and who has which book. Needs an internet connection.">
      <KitTabs tabs={TABS} value={tab} onChange={setTab} />
      {tab === 'books' && <StaffBooksTab schoolId={schoolId} />}
      {tab === 'loans' && <StaffLoansTab key="loans" schoolId={schoolId} overdueOnly={false} />}
      {tab === 'overdue' && <StaffLoansTab key="overdue" schoolId={schoolId} overdueOnly />}
    </KitPage>
  );
}
