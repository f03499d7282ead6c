import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useApolloClient } from '@apollo/client';
import { KitBadge, KitButton, KitTable, KitToolbar, kitStyles, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  HOSTEL_ALLOCATIONS,
  HOSTEL_ROOMS,
  VACATE_ROOM,
  type DeskAllocation,
  type DeskRoom,
  type DeskWard,
} from '../api/hostel';
import { capacityOf, hasFreeBed, personName } from '../utils/hostelRules';
import { GiveBedDialog } from './GiveBedDialog';
import styles from './AdminHostelDashboard.module.css';
import { StaffNewRoomDialog } from './StaffNewRoomDialog';

/** A ward's rooms on the desk: beds taken, the students in each room, rooms added and beds given or freed. */
export function StaffWardRooms({ schoolId, ward, onBack }: { schoolId: string; ward: DeskWard; onBack: () => void }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [adding, setAdding] = useState(false);
  const [giving, setGiving] = useState<DeskRoom | null>(null);
  const rooms = useQuery<{ rooms: { items: DeskRoom[] } }>(HOSTEL_ROOMS, {
    variables: { input: { school: schoolId, ward: ward.id, limit: 200 } },
    fetchPolicy: 'network-only',
  });
  const allocations = useQuery<{ roomAllocations: { items: DeskAllocation[] } }>(HOSTEL_ALLOCATIONS, {
    variables: { input: { school: schoolId, ward: ward.id, status: 'ACTIVE', limit: 500 } },
    fetchPolicy: 'network-only',
  });
  const refetch = async () => {
    await Promise.all([rooms.refetch().catch(() => undefined), allocations.refetch().catch(() => undefined)]);
  };
  const studentsOf = (room: DeskRoom) =>
    (allocations.data?.roomAllocations.items ?? []).filter((allocation) => allocation.room?.id === room.id);

  const vacate = async (allocation: DeskAllocation) => {
    const name = personName(allocation.student) || 'this student';
    if (!(await confirmDelete(`Take ${name} out of the room?`, 'Vacate'))) return;
    const done = await run(
      client.mutate({ mutation: VACATE_ROOM, variables: { input: { id: allocation.id } }, errorPolicy: 'all' }),
      'Bed freed',
    );
    if (done) await refetch();
  };

  const afterSave = () => {
    setAdding(false);
    setGiving(null);
    void refetch();
  };

  const columns: Array<KitColumn<DeskRoom>> = [
    {
      head: 'Room',
      cell: (room) => (
        <div>
          <strong>{room.roomNumber}</strong>
          {room.floor && <div className={kitStyles.hint}>Floor {room.floor}</div>}
        </div>
      ),
    },
    {
      head: 'Beds',
      cell: (room) => (
        <KitBadge tone={hasFreeBed(room) ? 'ok' : 'bad'}>
          {room.currentOccupancy} of {capacityOf(room)} taken
        </KitBadge>
      ),
    },
    {
      head: 'Students',
      cell: (room) => (
        <ul className={styles.students} aria-label="Students">
          {studentsOf(room).map((allocation) => (
            <li key={allocation.id} className={kitStyles.row}>
              <span>
                {personName(allocation.student)}{' '}
                <span className={kitStyles.hint}>since {formatDate(allocation.dateAllocated)}</span>
              </span>
              <KitButton kind="ghost" onClick={() => void vacate(allocation)}>
                Vacate
              </KitButton>
            </li>
          ))}
        </ul>
      ),
    },
    {
      head: '',
      cell: (room) =>
        hasFreeBed(room) && (
          <KitButton kind="ghost" onClick={() => setGiving(room)}>
            Give a bed
          </KitButton>
        ),
    },
  ];

  return (
    <div>
      <KitToolbar>
        <KitButton kind="ghost" onClick={onBack}>
          All wards
        </KitButton>
        <KitButton onClick={() => setAdding(true)}>Add a room</KitButton>
      </KitToolbar>
      <KitTable
        columns={columns}
        rows={rooms.data?.rooms.items}
        state={{ loading: rooms.loading, error: rooms.error ?? allocations.error }}
        empty="This ward has no rooms yet."
      />
      {adding && (
        <StaffNewRoomDialog schoolId={schoolId} ward={ward} onClose={() => setAdding(false)} onSaved={afterSave} />
      )}
      {giving && (
        <GiveBedDialog schoolId={schoolId} room={giving} onClose={() => setGiving(null)} onSaved={afterSave} />
      )}
    </div>
  );
}
