import { useState, type ReactNode } from 'react';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { FacilityImages } from './FacilityImages';
import styles from './Facilities.module.css';

/** Saves changes to the record being edited with the toast's words; true once they are kept. */
export type SaveAssetChanges = (changes: Record<string, unknown>, message: string) => Promise<boolean>;

/** A part of an edit page with its title, an optional action beside it and its own body. */
export function EditPart({ title, action, children }: { title: string; action?: ReactNode; children: ReactNode }) {
  return (
    <section className={styles.sectionCard} aria-label={title}>
      <div className={kitStyles.row}>
        <h2 className={styles.title}>{title}</h2>
        {action}
      </div>
      {children}
    </section>
  );
}

/** A part's editor: open while it runs, closed only when the save went through. */
export function usePartEditor() {
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const run = async (work: () => Promise<boolean>) => {
    setSaving(true);
    const done = await work();
    setSaving(false);
    if (done) setOpen(false);
  };
  return { open, setOpen, saving, run };
}

/** A part's buttons: "Edit" while closed; "Save" ("Saving…" while it runs) and "Cancel" while open. */
export function EditPartActions({
  editor,
  canSave = true,
  onEdit,
  onSave,
}: {
  editor: ReturnType<typeof usePartEditor>;
  canSave?: boolean;
  /** Opens the part, having filled its draft from the stored record. */
  onEdit: () => void;
  onSave: () => void;
}) {
  if (!editor.open) {
    return (
      <KitButton kind="ghost" onClick={onEdit}>
        Edit
      </KitButton>
    );
  }
  return (
    <div className={styles.actions}>
      <KitButton disabled={editor.saving || !canSave} onClick={onSave}>
        {editor.saving ? 'Saving…' : 'Save'}
      </KitButton>
      <KitButton kind="ghost" onClick={() => editor.setOpen(false)}>
        Cancel
      </KitButton>
    </div>
  );
}

/** The record's pictures, each added or removed saved at once; `offlineNote` says where they wait offline. */
export function AssetImagesPart({
  images,
  save,
  offlineNote = false,
  heading,
  folder,
}: {
  images: string[];
  save: SaveAssetChanges;
  offlineNote?: boolean;
  heading?: string;
  folder?: string;
}) {
  const [busy, setBusy] = useState(false);
  const change = async (next: string[], message: string) => {
    setBusy(true);
    await save({ images: next }, message);
    setBusy(false);
  };
  return (
    <EditPart title={`Images (${images.length})`}>
      {offlineNote && (
        <Info text="You're offline — image changes are saved locally and will sync when you're back online." />
      )}
      <FacilityImages
        images={images}
        busy={busy}
        heading={heading}
        folder={folder}
        onAdd={(address) => void change([...images, address], 'Image added')}
        onRemove={(address) =>
          void change(
            images.filter((image) => image !== address),
            'Image removed',
          )
        }
      />
    </EditPart>
  );
}
