import { useState } from 'react';
import { KitField, KitInput } from '@/core/ui/compact/kit';
import type { RoomRecord } from '../utils/hostelRules';
import { HostelDialog } from './HostelDialog';

/** The administrator's window that gives a bed of the room to a student, by the student's record id. */
export function AllocateRoomDialog({
  room,
  onClose,
  onAllocate,
  isAllocating,
}: {
  room: RoomRecord;
  onClose: () => void;
  onAllocate: (studentId: string) => void;
  isAllocating: boolean;
}) {
  const [studentId, setStudentId] = useState('');
  return (
    <HostelDialog
      title={`Allocate room ${room.roomNumber ?? ''}`}
      onClose={onClose}
      action="Allocate"
      busyLabel="Saving…"
      busy={isAllocating}
      canAct={studentId.trim() !== ''}
      onAct={() => onAllocate(studentId.trim())}
    >
      <KitField label="Student ID">
        <KitInput
          autoFocus
          placeholder="Student record ID"
          value={studentId}
          onChange={(event) => setStudentId(event.target.value)}
        />
      </KitField>
    </HostelDialog>
  );
}
