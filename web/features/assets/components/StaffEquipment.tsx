import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitButton, KitPage, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { DELETE_EQUIPMENT_ITEM, SCHOOL_EQUIPMENT, type DeskEquipment } from '../api/staffEquipment';
import { StaffEquipmentDialog } from './StaffEquipmentDialog';
import { StaffEquipmentUnits } from './StaffEquipmentUnits';

/** The laboratory desk of staff holding MANAGE_LABORATORY: the school's equipment and its units, on the server. */
export function StaffEquipment({ role }: { role: string }) {
  const schoolId = useSchoolIdForRole(role);
  const client = useApolloClient();
  const run = useRunMutation();
  const [selected, setSelected] = useState<DeskEquipment | null>(null);
  const [editing, setEditing] = useState<DeskEquipment | 'new' | null>(null);
  const query = useQuery<{ schoolEquipment: DeskEquipment[] }>(SCHOOL_EQUIPMENT, { fetchPolicy: 'network-only' });
  const refetch = () => query.refetch().catch(() => undefined);

  const remove = async (item: DeskEquipment) => {
    if (!(await confirmDelete(`Delete ${item.name} and its units?`))) return;
    const done = await run(
      client.mutate({ mutation: DELETE_EQUIPMENT_ITEM, variables: { id: item.id } }),
      'Equipment deleted',
    );
    if (done) void refetch();
  };

  const columns: Array<KitColumn<DeskEquipment>> = [
    {
      head: 'Equipment',
      cell: (item) => (
        <div>
          <strong>{item.name}</strong>
          {item.description && <div>{item.description}</div>}
        </div>
      ),
    },
    { head: 'How many', cell: (item) => item.quantity ?? '' },
    {
      head: 'Actions',
      cell: (item) => (
        <>
          <KitButton kind="ghost" onClick={() => setSelected(item)}>
            Units
          </KitButton>
          <KitButton kind="ghost" onClick={() => setEditing(item)}>
            Edit
          </KitButton>
          <KitButton kind="danger" onClick={() => void remove(item)}>
            Delete
          </KitButton>
        </>
      ),
    },
  ];

  return (
    <KitPage
      title={selected ? `Equipment: ${selected.name}` : 'Laboratory & Equipment'}
      hint="What the school owns, where each unit is and its condition. Needs an internet connection."
      actions={selected ? undefined : <KitButton onClick={() => setEditing('new')}>Add equipment</KitButton>}
    >
      {selected ? (
        <StaffEquipmentUnits item={selected} schoolId={schoolId} onBack={() => setSelected(null)} />
      ) : (
        <KitTable
          columns={columns}
          rows={query.data?.schoolEquipment}
          state={{ loading: query.loading, error: query.error }}
          empty="No equipment recorded."
        />
      )}
      {editing && (
        <StaffEquipmentDialog
          item={editing === 'new' ? null : editing}
          schoolId={schoolId}
          onClose={() => setEditing(null)}
          onSaved={refetch}
        />
      )}
    </KitPage>
  );
}
