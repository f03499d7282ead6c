import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitButton, KitPage, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { HOSTEL_WARDS, type DeskWard } from '../api/hostel';
import { StaffNewWardDialog } from './StaffNewWardDialog';
import { StaffWardRooms } from './StaffWardRooms';

/** The hostel desk of staff put in charge of it: the wards with their beds, and one ward's rooms. */
export function StaffHostel({ role }: { role: string }) {
  const schoolId = useSchoolIdForRole(role) ?? '';
  const [ward, setWard] = useState<DeskWard | null>(null);
  const [adding, setAdding] = useState(false);
  const wards = useQuery<{ wards: { items: DeskWard[] } }>(HOSTEL_WARDS, {
    variables: { input: { school: schoolId, limit: 100 } },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const refetch = () => void wards.refetch().catch(() => undefined);

  const columns: Array<KitColumn<DeskWard>> = [
    { head: 'Ward', cell: (row) => <strong>{row.name}</strong> },
    { head: 'For', cell: (row) => humanizeEnum(row.sex) },
    { head: 'Beds', cell: (row) => `${row.currentOccupancy} of ${row.totalCapacity} taken` },
    {
      head: '',
      cell: (row) => (
        <KitButton kind="ghost" onClick={() => setWard(row)}>
          Open
        </KitButton>
      ),
    },
  ];

  return (
    <KitPage
      title={ward ? `Hostel: ${ward.name}` : 'Hostel'}
      hint="Wards, rooms and who sleeps where. Needs an internet connection."
      actions={!ward && <KitButton onClick={() => setAdding(true)}>New ward</KitButton>}
    >
      {ward ? (
        <StaffWardRooms
          schoolId={schoolId}
          ward={ward}
          onBack={() => {
            setWard(null);
            refetch();
          }}
        />
      ) : (
        <KitTable
          columns={columns}
          rows={wards.data?.wards.items}
          state={{ loading: wards.loading, error: wards.error }}
          empty="No wards yet."
        />
      )}
      {adding && (
        <StaffNewWardDialog
          schoolId={schoolId}
          onClose={() => setAdding(false)}
          onSaved={() => {
            setAdding(false);
            refetch();
          }}
        />
      )}
    </KitPage>
  );
}
