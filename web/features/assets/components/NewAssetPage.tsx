import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { KitButton, KitPage } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { FacilityImages } from './FacilityImages';
import styles from './Facilities.module.css';

/**
 * The full page for a new asset (equipment or a facility): the refusal of the last try, the offline
 * notice, the asset's own sections, its pictures, then "Create …" and "Cancel" (back where the person
 * came from).
 */
export function NewAssetPage({
  title,
  hint,
  offlineNotice,
  isOnline,
  error,
  images,
  onImagesChange,
  imageUpload,
  saving,
  createLabel,
  onCreate,
  children,
}: {
  title: string;
  hint: string;
  offlineNotice: string;
  isOnline: boolean;
  error: string;
  images: string[];
  onImagesChange: (change: (images: string[]) => string[]) => void;
  /** Where a picture is uploaded and what its upload is headed; the facilities' by default. */
  imageUpload?: { heading: string; folder: string };
  saving: boolean;
  createLabel: string;
  onCreate: () => void;
  children: ReactNode;
}) {
  const navigate = useNavigate();
  return (
    <KitPage title={title} hint={hint}>
      <div className={styles.page}>
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
        {!isOnline && <Info text={offlineNotice} />}
        {children}
        <AssetSection title="Images">
          <FacilityImages
            images={images}
            {...imageUpload}
            onAdd={(address) => onImagesChange((list) => (list.includes(address) ? list : [...list, address]))}
            onRemove={(address) => onImagesChange((list) => list.filter((image) => image !== address))}
          />
        </AssetSection>
        <div className={styles.actions}>
          <KitButton disabled={saving} onClick={onCreate}>
            {saving ? 'Creating…' : createLabel}
          </KitButton>
          <KitButton kind="ghost" onClick={() => navigate(-1)}>
            Cancel
          </KitButton>
        </div>
      </div>
    </KitPage>
  );
}

/** A titled card of an asset's page, named for screen readers by its title. */
export function AssetSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.sectionCard} aria-label={title}>
      <h2 className={styles.title}>{title}</h2>
      {children}
    </section>
  );
}
