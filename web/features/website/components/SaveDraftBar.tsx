import { KitButton } from '@/core/ui/compact/kit';
import styles from './Website.module.css';

export interface SaveDraftBarProps {
  dirty: boolean;
  busy: boolean;
  onSave: () => void;
  onReset: () => void;
  canSave?: boolean;
}

/** Shown while an editor has changes not yet saved to the draft: undo them, or save them. */
export function SaveDraftBar({ dirty, busy, onSave, onReset, canSave = true }: SaveDraftBarProps) {
  if (!dirty) return null;
  return (
    <div className={styles.saveBar} role="region" aria-label="Unsaved changes">
      <span>You have unsaved changes.</span>
      <KitButton kind="ghost" disabled={busy} onClick={onReset}>
        Undo
      </KitButton>
      <KitButton disabled={busy || !canSave} onClick={onSave}>
        {busy ? 'Saving…' : 'Save draft'}
      </KitButton>
    </div>
  );
}
