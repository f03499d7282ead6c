import { Upload } from '@/core/ui/images/Upload';
import { Info } from '@/core/ui/kit/Info';
import { KitButton } from '@/core/ui/compact/kit';
import type { RoomRecord } from '../utils/hostelRules';
import { HostelDialog } from './HostelDialog';
import { RoomPhoto } from './RoomPhoto';
import styles from './AdminHostelDashboard.module.css';

/** A room's photos, each removable, and the picker that adds one (kept on this computer while offline). */
export function RoomPhotosDialog({
  room,
  onClose,
  onAdd,
  onRemove,
  saving,
  isOnline,
}: {
  room: RoomRecord;
  onClose: () => void;
  onAdd: (address: string) => void;
  onRemove: (address: string) => void;
  saving: boolean;
  isOnline: boolean;
}) {
  const images = room.images ?? [];
  return (
    <HostelDialog title={`Room ${room.roomNumber ?? ''} photos (${images.length})`} onClose={onClose}>
      {images.length === 0 ? (
        <p className={styles.muted}>No photos yet</p>
      ) : (
        <div className={styles.photos}>
          {images.map((image) => (
            <div key={image} className={styles.photo}>
              <RoomPhoto picture={image} />
              <KitButton
                kind="danger"
                className={styles.photoRemove}
                title="Remove photo"
                aria-label="Remove photo"
                disabled={saving}
                onClick={() => onRemove(image)}
              >
                ×
              </KitButton>
            </div>
          ))}
        </div>
      )}
      <Upload heading="Add room photo" folder="hostel" allowUrl isOnline={isOnline} addHandler={onAdd} />
      {!isOnline && (
        <Info text="You're offline — photo changes are saved locally and will sync when you're back online." />
      )}
    </HostelDialog>
  );
}
