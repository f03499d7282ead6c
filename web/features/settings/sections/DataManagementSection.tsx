import { mdiDatabaseRemoveOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { DATA_MANAGEMENT_SETTINGS_UPDATE } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { dataManagementForm } from '../settingsForms';
import { ToggleRow } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { NumberRow, SavingSection } from './SavingSection';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

/** The school's backup and retention policy, and this computer's own local database. */
export function DataManagementSection({ onClearLocalData }: { onClearLocalData: () => void }) {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, dataManagementForm);
  const set = (patch: Obj) => setForm({ ...form, ...patch });
  return (
    <SavingSection
      id="dataManagement"
      request={() => ({
        mutation: DATA_MANAGEMENT_SETTINGS_UPDATE,
        input: { dataManagementSettings: form },
        rootField: 'dataManagementSettingsUpdate',
        localRecord: { dataManagementSettings: form },
        successMessage: 'Data management settings saved',
      })}
    >
      <ToggleRow
        label="Automatic backups"
        checked={form.autoBackupEnabled}
        onChange={(v) => set({ autoBackupEnabled: v })}
      />
      <NumberRow
        label="Backup frequency (days)"
        min={1}
        value={form.backupFrequencyDays}
        onChange={(n) => set({ backupFrequencyDays: n })}
      />
      <NumberRow
        label="Data retention (months)"
        min={1}
        value={form.dataRetentionMonths}
        onChange={(n) => set({ dataRetentionMonths: n })}
      />
      <ToggleRow
        label="Allow data export"
        sub="Let administrators export school data"
        checked={form.allowDataExport}
        onChange={(v) => set({ allowDataExport: v })}
      />
      <hr className={styles.divider} />
      <LocalDatabaseNote onClear={onClearLocalData} />
    </SavingSection>
  );
}

/** What the local database is; `onClear` signs out, which empties it (asking first about unsent changes). */
export function LocalDatabaseNote({ onClear }: { onClear: () => void }) {
  return (
    <div className={styles.group}>
      <h3 className={styles.subHeading}>Local Database</h3>
      <p className={styles.muted}>
        Your data is stored locally in an encrypted database on this device. Clearing it will remove all offline data —
        you will need to re-sync when next online.
      </p>
      <Info text="Clearing local data does not delete anything from the server. All data will be re-downloaded on your next sync." />
      <Button className={styles.dangerOutline} onClick={onClear}>
        <Icon path={mdiDatabaseRemoveOutline} size={0.7} /> Clear local data and sign out
      </Button>
    </div>
  );
}
