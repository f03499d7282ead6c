import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable, KitToolbar, type KitColumn } from '@/core/ui/compact/kit';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { EQUIPMENT_UNITS_OF, type DeskEquipment, type DeskUnit } from '../api/staffEquipment';
import { DESK_UNIT_TONES } from '../utils/equipmentRules';
import { StaffEquipmentUnitDialog } from './StaffEquipmentUnitDialog';

/** One item's units: where each is kept, its status and condition, with adding and editing. */
export function StaffEquipmentUnits({
  item,
  schoolId,
  onBack,
}: {
  item: DeskEquipment;
  schoolId: string | undefined;
  onBack: () => void;
}) {
  const [editing, setEditing] = useState<DeskUnit | 'new' | null>(null);
  const query = useQuery<{ equipmentUnits: { items: DeskUnit[] } }>(EQUIPMENT_UNITS_OF, {
    variables: { input: { school: schoolId, parent: item.id, limit: 300 } },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const refetch = () => query.refetch().catch(() => undefined);

  const columns: Array<KitColumn<DeskUnit>> = [
    {
      head: 'Unit',
      cell: (unit) => (
        <div>
          <strong>{unit.label}</strong>
          {unit.serialNumber && <div>{`S/N ${unit.serialNumber}`}</div>}
        </div>
      ),
    },
    { head: 'Kept in', cell: (unit) => unit.location ?? '' },
    {
      head: 'Status',
      cell: (unit) => (
        <KitBadge tone={DESK_UNIT_TONES[unit.status ?? ''] ?? 'muted'}>{humanizeEnum(unit.status)}</KitBadge>
      ),
    },
    { head: 'Condition', cell: (unit) => humanizeEnum(unit.condition) },
    {
      head: 'Actions',
      cell: (unit) => (
        <KitButton kind="ghost" onClick={() => setEditing(unit)}>
          Edit
        </KitButton>
      ),
    },
  ];

  return (
    <>
      <KitToolbar>
        <KitButton kind="ghost" onClick={onBack}>
          All equipment
        </KitButton>
        <KitButton onClick={() => setEditing('new')}>Add a unit</KitButton>
      </KitToolbar>
      <KitTable
        columns={columns}
        rows={query.data?.equipmentUnits.items}
        state={{ loading: query.loading, error: query.error }}
        empty="No units recorded for this item."
      />
      {editing && (
        <StaffEquipmentUnitDialog
          item={item}
          unit={editing === 'new' ? null : editing}
          schoolId={schoolId}
          onClose={() => setEditing(null)}
          onSaved={refetch}
        />
      )}
    </>
  );
}
