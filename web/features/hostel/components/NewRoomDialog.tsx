import { useState } from 'react';
import { KitField, KitInput } from '@/core/ui/compact/kit';
import { parseBeds, type WardRecord } from '../utils/hostelRules';
import { HostelDialog } from './HostelDialog';

export interface NewRoomValues {
  roomNumber: string;
  floor: string;
  capacity: number;
}

/** The administrator's window for a new room in a ward: its number, floor and beds. */
export function NewRoomDialog({
  ward,
  onClose,
  onCreate,
  isCreating,
}: {
  ward: WardRecord;
  onClose: () => void;
  onCreate: (values: NewRoomValues) => void;
  isCreating: boolean;
}) {
  const [roomNumber, setRoomNumber] = useState('');
  const [floor, setFloor] = useState('');
  const [capacity, setCapacity] = useState('4');
  return (
    <HostelDialog
      title={`New room in ${ward.name ?? ''}`}
      onClose={onClose}
      action="Create room"
      busyLabel="Creating…"
      busy={isCreating}
      canAct={roomNumber.trim() !== ''}
      onAct={() => onCreate({ roomNumber, floor, capacity: parseBeds(capacity) })}
    >
      <KitField label="Room number *">
        <KitInput autoFocus value={roomNumber} onChange={(event) => setRoomNumber(event.target.value)} />
      </KitField>
      <KitField label="Floor">
        <KitInput value={floor} onChange={(event) => setFloor(event.target.value)} />
      </KitField>
      <KitField label="Capacity">
        <KitInput type="number" min={1} value={capacity} onChange={(event) => setCapacity(event.target.value)} />
      </KitField>
    </HostelDialog>
  );
}
