import { mdiCheck, mdiPencil, mdiShieldAccountOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { KitBadge, KitButton, kitStyles } from '@/core/ui/compact/kit';
import { heldPermissionKeys, permissionLabel, permissionRows, toggledPermission } from '../utils/staffPermissions';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

export interface StaffPermissionsEditorProps {
  permissions: unknown;
  /** Answers whether the save went through; the editor stays open when it did not. */
  onSave: (permissions: string[]) => Promise<boolean>;
  /** The host page's style module, for the section look. */
  styles?: Record<string, string>;
}

/** The permission keys a staff member holds, and their editing. */
export function StaffPermissionsEditor({ permissions, onSave, styles = kitStyles }: StaffPermissionsEditorProps) {
  const held = heldPermissionKeys(permissions);
  const [selection, setSelection] = useState<string[] | null>(null);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (!selection) return;
    setSaving(true);
    const saved = await onSave(selection).catch(() => false);
    setSaving(false);
    if (saved) setSelection(null);
  };

  return (
    <section className={styles.card} aria-label="Permissions">
      <div className={kitStyles.row}>
        <h2 className={styles.cardTitle ?? kitStyles.cardTitle}>
          <Icon path={mdiShieldAccountOutline} size={0.8} aria-hidden="true" /> Permissions
        </h2>
        {!selection && (
          <KitButton kind="ghost" onClick={() => setSelection(held)}>
            <Icon path={mdiPencil} size={0.7} aria-hidden="true" /> Edit
          </KitButton>
        )}
      </div>
      {selection ? (
        <>
          {permissionRows(held).map(({ key, hint }) => (
            <label key={key} className={kitStyles.field}>
              <span>
                <input
                  type="checkbox"
                  aria-label={permissionLabel(key)}
                  checked={selection.includes(key)}
                  disabled={saving}
                  onChange={() => setSelection(toggledPermission(selection, key))}
                />{' '}
                {permissionLabel(key)}
              </span>
              {hint && <span className={kitStyles.hint}>{hint}</span>}
            </label>
          ))}
          <div className={kitStyles.row}>
            <KitButton onClick={() => void save()} disabled={saving}>
              <Icon path={mdiCheck} size={0.7} aria-hidden="true" /> {saving ? 'Saving…' : 'Save'}
            </KitButton>
            <KitButton kind="ghost" onClick={() => setSelection(null)} disabled={saving}>
              Cancel
            </KitButton>
          </div>
        </>
      ) : held.length > 0 ? (
        <div className={kitStyles.row}>
          {held.map((key) => (
            <KitBadge key={key}>{permissionLabel(key)}</KitBadge>
          ))}
        </div>
      ) : (
        <EmptyState>No permissions granted</EmptyState>
      )}
      <p className={kitStyles.hint}>Permissions held through a weekly duty are set on the duty, not here.</p>
    </section>
  );
}
