import styles from './Exam.module.css';

/** "Cancel" and "Save Changes" at the foot of an exam dialog; both wait while it saves. */
export function DialogSaveActions({
  saving,
  onClose,
  onSave,
}: {
  saving: boolean;
  onClose: () => void;
  onSave: () => void;
}) {
  return (
    <div className={styles.dialogActions}>
      <button type="button" disabled={saving} onClick={onClose}>
        Cancel
      </button>
      <button type="button" disabled={saving} onClick={onSave}>
        {saving ? 'Saving…' : 'Save Changes'}
      </button>
    </div>
  );
}
