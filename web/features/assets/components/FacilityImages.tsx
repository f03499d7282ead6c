import { Upload } from '@/core/ui/images/Upload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton } from '@/core/ui/compact/kit';
import { FacilityPicture } from './FacilityPicture';
import styles from './Facilities.module.css';

/** An asset's pictures as thumbnails with their remove buttons, and the picker that adds one. */
export function FacilityImages({
  images,
  onAdd,
  onRemove,
  busy = false,
  heading = 'Add facility image',
  folder = 'facilities',
}: {
  images: readonly string[];
  onAdd: (address: string) => void;
  onRemove: (address: string) => void;
  busy?: boolean;
  heading?: string;
  folder?: string;
}) {
  const isOnline = useOnlineStatus();
  return (
    <>
      {images.length > 0 ? (
        <div className={styles.thumbs}>
          {images.map((image) => (
            <div key={image} className={styles.thumb}>
              <FacilityPicture picture={image} />
              <KitButton
                kind="danger"
                className={styles.thumbRemove}
                title="Remove image"
                aria-label="Remove image"
                disabled={busy}
                onClick={() => onRemove(image)}
              >
                ×
              </KitButton>
            </div>
          ))}
        </div>
      ) : (
        <p className={styles.muted}>No images yet</p>
      )}
      <Upload heading={heading} folder={folder} allowUrl isOnline={isOnline} addHandler={onAdd} />
    </>
  );
}
