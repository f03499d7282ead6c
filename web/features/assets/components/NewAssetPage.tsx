import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { KitButton, KitPage } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { FacilityImages } from './FacilityImages';
import styles from './Facilities.module.css';

/** What a new asset's page says: its title and hint, the offline notice and the create button's label. */
export interface NewAssetTexts {
  title: string;
  hint: string;
  offlineNotice: string;
  createLabel: string;
}

/**
 * The state of a new asset's page kept in `store`: its save (online, or offline as a queued change), the
 * pictures chosen, the refusal shown and whether a save runs; `page` is what `NewAssetPage` shows of it.
 */
export function useNewAsset(store: string) {
  const { save, isOnline } = useOfflineSave({ store });
  const [images, setImages] = useState<string[]>([]);
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  return {
    save,
    isOnline,
    images,
    setError,
    setSaving,
    page: { isOnline, error, images, onImagesChange: setImages, saving },
  };
}

/**
 * The full page for a new asset (equipment or a facility): the refusal of the last try, the offline
 * notice, the asset's own sections, its pictures, then "Create …" and "Cancel" (back where the person
 * came from).
 */
export function NewAssetPage({
  texts,
  isOnline,
  error,
  images,
  onImagesChange,
  imageUpload,
  saving,
  onCreate,
  children,
}: {
  texts: NewAssetTexts;
  isOnline: boolean;
  error: string;
  images: string[];
  onImagesChange: (change: (images: string[]) => string[]) => void;
  /** Where a picture is uploaded and what its upload is headed; the facilities' by default. */
  imageUpload?: { heading: string; folder: string };
  saving: boolean;
  onCreate: () => void;
  children: ReactNode;
}) {
  const navigate = useNavigate();
  return (
    <KitPage title={texts.title} hint={texts.hint}>
      <div className={styles.page}>
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
        {!isOnline && <Info text={texts.offlineNotice} />}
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
            {saving ? 'Creating…' : texts.createLabel}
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
