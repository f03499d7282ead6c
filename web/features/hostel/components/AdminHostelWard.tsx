import { mdiArrowLeft, mdiPlus } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { Link, useParams } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { titleCase } from '@/core/format/textCase';
import { ALLOCATE_ROOM, CREATE_ROOM, UPDATE_ROOM, VACATE_ROOM } from '../api/hostel';
import { useHostelAction } from '../hooks/useHostelAction';
import { withPhoto, withoutPhoto, wardLine, type RoomRecord, type WardRecord } from '../utils/hostelRules';
import { AllocateRoomDialog } from './AllocateRoomDialog';
import { NewRoomDialog, type NewRoomValues } from './NewRoomDialog';
import { RoomCard } from './RoomCard';
import { RoomPhotosDialog } from './RoomPhotosDialog';
import styles from './AdminHostelDashboard.module.css';

type Open = { kind: 'room' } | { kind: 'allocate'; roomId: string } | { kind: 'photos'; roomId: string } | null;

const BED_STORES = ['room_allocations', 'rooms'] as const;

/** One ward: its rooms with their occupants, photos and open issues; rooms added and beds given or freed. */
export function AdminHostelWard() {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const act = useHostelAction();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const ward = useLoadFromDB<WardRecord>({ store: 'wards_with_details', id, enabled: !!id });
  const rooms = useLoadFromDB<RoomRecord>({
    store: 'rooms_with_details',
    filters: { wardId: id },
    pageSize: 500,
    orderBy: 'room_number ASC',
    enabled: !!id,
  });
  const { save, isOnline } = useOfflineSave({ store: 'rooms', reload: rooms.reload });
  const [open, setOpen] = useState<Open>(null);
  const [busy, setBusy] = useState(false);
  const [savingPhotos, setSavingPhotos] = useState(false);
  const record = ward.items[0];
  const roomOf = (roomId: string) => rooms.items.find((room) => room.id === roomId);

  const reloadAll = async () => {
    await Promise.all([ward.reload(), rooms.reload()]);
  };

  const run = async (action: Parameters<typeof act>[0]) => {
    setBusy(true);
    const done = await act({ ...action, onSuccess: () => setOpen(null) });
    setBusy(false);
    if (done) await reloadAll();
  };

  const createRoom = ({ roomNumber, floor, capacity }: NewRoomValues) =>
    run({
      run: () =>
        client.mutate({
          mutation: CREATE_ROOM,
          variables: { input: { school: schoolId, ward: id, roomNumber, floor, capacity } },
          errorPolicy: 'all',
        }),
      fallback: 'Could not create the room.',
      success: () => `Room ${roomNumber} created`,
      stores: ['rooms'],
    });

  const allocate = (roomId: string, student: string) =>
    run({
      run: () =>
        client.mutate({
          mutation: ALLOCATE_ROOM,
          variables: { input: { school: schoolId, room: roomId, student } },
          errorPolicy: 'all',
        }),
      fallback: 'Could not allocate this room.',
      success: () => 'Room allocated',
      stores: BED_STORES,
    });

  const vacate = (allocationId: string) =>
    run({
      run: () =>
        client.mutate({ mutation: VACATE_ROOM, variables: { input: { id: allocationId } }, errorPolicy: 'all' }),
      fallback: 'Could not vacate this allocation.',
      success: () => 'Room vacated',
      stores: BED_STORES,
    });

  const savePhotos = async (room: RoomRecord, images: string[], successMessage: string) => {
    setSavingPhotos(true);
    const local = { id: room.id, ward: id, roomNumber: room.roomNumber, images };
    await save<{ updateRoom?: { id: string; images?: string[] } }>({
      mutate: (withLinks) =>
        client.mutate({
          mutation: UPDATE_ROOM,
          variables: withLinks({ input: { id: room.id, images } }),
          errorPolicy: 'all',
        }),
      pickRecord: (data) => (data?.updateRoom ? { ...local, images: data.updateRoom.images ?? [] } : null),
      localRecord: local,
      successMessage,
    });
    setSavingPhotos(false);
  };

  if (ward.loading && !record) return <Spinner />;
  if (!record)
    return (
      <div className={styles.page}>
        <BackLink />
        <Info text="This ward was not found." />
      </div>
    );

  const photosRoom = open?.kind === 'photos' ? roomOf(open.roomId) : undefined;
  const allocating = open?.kind === 'allocate' ? roomOf(open.roomId) : undefined;
  return (
    <div className={styles.page}>
      <BackLink />
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>{record.name}</h1>
          <p className={styles.muted}>
            {wardLine(record, false)}
            {record.status === 'CLOSED' ? ' · Closed' : ''}
          </p>
          {record.description && <p>{record.description}</p>}
        </div>
        <div className={styles.headActions}>
          <span className={styles.badge}>
            {record.currentOccupancy ?? 0}/{record.totalCapacity ?? 0}
          </span>
          <KitButton onClick={() => setOpen({ kind: 'room' })}>
            <Icon path={mdiPlus} size={0.7} aria-hidden="true" /> Add room
          </KitButton>
        </div>
      </header>
      <h2 className={styles.subtitle}> Rooms ({rooms.items.length})</h2>
      {rooms.loading && rooms.items.length === 0 ? (
        <Spinner />
      ) : rooms.items.length === 0 ? (
        <p className={styles.muted}>No rooms in this ward yet</p>
      ) : (
        <ul className={styles.rooms} aria-label="Rooms">
          {rooms.items.map((room) => (
            <RoomCard
              key={room.id}
              room={room}
              statusText={titleCase(room.status ?? 'AVAILABLE')}
              onPhotos={() => setOpen({ kind: 'photos', roomId: room.id })}
              onAllocate={() => setOpen({ kind: 'allocate', roomId: room.id })}
              onVacate={(allocationId) => void vacate(allocationId)}
            />
          ))}
        </ul>
      )}
      {open?.kind === 'room' && (
        <NewRoomDialog ward={record} onClose={() => setOpen(null)} onCreate={createRoom} isCreating={busy} />
      )}
      {allocating && (
        <AllocateRoomDialog
          room={allocating}
          onClose={() => setOpen(null)}
          onAllocate={(student) => void allocate(allocating.id, student)}
          isAllocating={busy}
        />
      )}
      {photosRoom && (
        <RoomPhotosDialog
          room={photosRoom}
          onClose={() => setOpen(null)}
          onAdd={(address) => {
            const images = withPhoto(photosRoom.images, address);
            if (images) void savePhotos(photosRoom, images, 'Photo added');
          }}
          onRemove={(address) => void savePhotos(photosRoom, withoutPhoto(photosRoom.images, address), 'Photo removed')}
          saving={savingPhotos}
          isOnline={isOnline}
        />
      )}
    </div>
  );
}

function BackLink() {
  return (
    <Link className={styles.back} to={adminLinks.assetHostel()}>
      <Icon path={mdiArrowLeft} size={0.7} aria-hidden="true" /> Hostel
    </Link>
  );
}
