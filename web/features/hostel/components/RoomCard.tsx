import { mdiImagePlus, mdiPlus } from '@mdi/js';
import { Icon } from '@mdi/react';
import { KitButton } from '@/core/ui/compact/kit';
import { canAllocate, capacityOf, openIssueText, personName, type RoomRecord } from '../utils/hostelRules';
import { RoomPhoto } from './RoomPhoto';
import styles from './AdminHostelDashboard.module.css';

const STATUS_CLASS: Record<string, string | undefined> = {
  AVAILABLE: styles.statusAvailable,
  FULL: styles.statusFull,
  UNDER_MAINTENANCE: styles.statusMaintenance,
  CLOSED: styles.statusClosed,
};

/** One room of a ward: its cover photo, status, beds, open issues and the students in it. */
export function RoomCard({
  room,
  statusText,
  onPhotos,
  onAllocate,
  onVacate,
}: {
  room: RoomRecord;
  statusText: string;
  onPhotos: () => void;
  onAllocate: () => void;
  onVacate: (allocationId: string) => void;
}) {
  const images = room.images ?? [];
  const issues = room.openMaintenanceCount ?? 0;
  const status = room.status ?? 'AVAILABLE';
  return (
    <li className={styles.room} aria-label={`Room ${room.roomNumber ?? ''}`}>
      <button type="button" className={styles.cover} onClick={onPhotos}>
        {images.length > 0 ? (
          <RoomPhoto picture={images[0]} className={styles.coverImage} />
        ) : (
          <>
            <Icon path={mdiImagePlus} size={0.8} aria-hidden="true" /> Add photos
          </>
        )}
        {images.length > 1 && <span className={styles.coverCount}>{images.length} photos</span>}
      </button>
      <div className={styles.roomBody}>
        <div className={styles.roomHead}>
          <strong>
            {room.roomNumber}
            {room.floor ? ` · Floor ${room.floor}` : ''}
          </strong>
          <span className={`${styles.status} ${STATUS_CLASS[status] ?? ''}`}>{statusText}</span>
        </div>
        <span className={styles.muted}>
          {room.currentOccupancy ?? 0}/{capacityOf(room)} occupied
        </span>
        {issues > 0 && <span className={styles.issues}>{openIssueText(issues)}</span>}
        <ul className={styles.occupants} aria-label="Occupants">
          {(room.occupants ?? []).map((occupant) => (
            <li key={occupant.id} className={styles.occupant}>
              <span>{personName(occupant)}</span>
              <KitButton kind="ghost" onClick={() => onVacate(occupant.id)}>
                Vacate
              </KitButton>
            </li>
          ))}
        </ul>
        {canAllocate(room) && (
          <KitButton kind="ghost" onClick={onAllocate}>
            <Icon path={mdiPlus} size={0.7} aria-hidden="true" /> Allocate
          </KitButton>
        )}
      </div>
    </li>
  );
}
