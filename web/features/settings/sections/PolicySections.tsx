/** The school-wide policy sections: system, session, security, fees, data management and mobile app. */
import { mdiDatabaseRemoveOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type ReactNode } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { titleCase } from '@/core/format/textCase';
import { ChangePassword } from '../ChangePassword';
import {
  DATA_MANAGEMENT_SETTINGS_UPDATE,
  FEES_STRUCTURE_SAVE,
  MOBILE_APP_SETTINGS_UPDATE,
  PASSWORD_UPDATE,
  SECURITY_SETTINGS_UPDATE,
  SESSION_SETTINGS_UPDATE,
  SYSTEM_CONFIGURATION_SAVE,
} from '../api/settingsDocuments';
import { useSettingsPage, type SectionSave } from '../SettingsContext';
import {
  dataManagementForm,
  feesStructureForm,
  type FeesStructure,
  mobileAppForm,
  newsletterFrequencies,
  numberFromInput,
  securitySettingsForm,
  sessionSettingsForm,
  systemConfigurationForm,
} from '../settingsForms';
import { SettingRow, SettingsSection, ToggleRow } from '../SettingsWidgets';
import { sectionById } from '../settingsSections';
import { useRecordForm } from '../useRecordForm';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

/** A policy section: its card with the header action "Save", disabled while its save runs. */
export function SavingSection({
  id,
  request,
  children,
}: {
  id: string;
  request: () => SectionSave;
  children: ReactNode;
}) {
  const { saveSection } = useSettingsPage();
  const [busy, setBusy] = useState(false);
  const entry = sectionById(id);
  const save = async () => {
    setBusy(true);
    try {
      await saveSection(request());
    } finally {
      setBusy(false);
    }
  };
  return (
    <SettingsSection
      title={entry.label}
      icon={entry.icon}
      action="Save"
      onAction={() => void save()}
      actionDisabled={busy}
    >
      {children}
    </SettingsSection>
  );
}

export function NumberRow({
  label,
  sub,
  value,
  onChange,
  min,
  max,
  clamp,
}: {
  label: string;
  sub?: string;
  value: unknown;
  onChange: (n: number) => void;
  min?: number;
  max?: number;
  clamp?: [number, number];
}) {
  return (
    <SettingRow label={label} editing hint={sub}>
      <input
        className={styles.input}
        type="number"
        aria-label={label}
        min={min}
        max={max}
        value={String(value ?? 0)}
        onChange={(e) => onChange(numberFromInput(e.target.value, clamp))}
      />
    </SettingRow>
  );
}

export function SystemConfigurationSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, systemConfigurationForm);
  const set = (patch: Obj) => setForm({ ...form, ...patch });
  const pc = form.parentCommunication as Obj;
  return (
    <SavingSection
      id="system"
      request={() => ({
        mutation: SYSTEM_CONFIGURATION_SAVE,
        input: { systemConfiguration: form },
        rootField: 'systemConfigurationSetup',
        localRecord: { systemConfiguration: form },
        successMessage: 'System configuration saved',
      })}
    >
      <h3 className={styles.subHeading}>Permissions</h3>
      <ToggleRow
        label="Allow parent access"
        sub="Grant parents access to view their child's academic progress, attendance and reports"
        checked={form.allowParentAccess}
        onChange={(v) => set({ allowParentAccess: v })}
      />
      <ToggleRow
        label="Grading overrides"
        sub="Allow teachers to manually override calculated grades"
        checked={form.enableGradingOverrides}
        onChange={(v) => set({ enableGradingOverrides: v })}
      />
      <ToggleRow
        label="Teacher signup option"
        sub="Let teachers self-register using the school ID"
        checked={form.signupOption}
        onChange={(v) => set({ signupOption: v })}
      />
      <h3 className={styles.subHeading}>Features &amp; Access</h3>
      <ToggleRow
        label="Enable online exams"
        sub="Allow students to take computer-based tests and exams"
        checked={form.enableOnlineExams}
        onChange={(v) => set({ enableOnlineExams: v })}
      />
      <ToggleRow
        label="Parent notifications"
        sub="Notify parents about progress, deadlines and school news"
        checked={Boolean(pc.parentNotifications)}
        onChange={(v) => set({ parentCommunication: { ...pc, parentNotifications: v } })}
      />
      <SettingRow label="Newsletter frequency" editing>
        <select
          className={styles.input}
          aria-label="Newsletter frequency"
          value={String(pc.newsletterFrequency ?? 'monthly')}
          onChange={(e) => set({ parentCommunication: { ...pc, newsletterFrequency: e.target.value } })}
        >
          {newsletterFrequencies.map((f) => (
            <option key={f} value={f}>
              {titleCase(f)}
            </option>
          ))}
        </select>
      </SettingRow>
      <NumberRow
        label="Number of periods per day"
        min={5}
        max={20}
        value={form.noOfPeriods}
        onChange={(n) => set({ noOfPeriods: n })}
      />
      <h3 className={styles.subHeading}>Privacy &amp; Visibility</h3>
      <ToggleRow
        label="Show school details"
        sub="Show school email and unique ID to other users"
        checked={form.privacy}
        onChange={(v) => set({ privacy: v })}
      />
    </SavingSection>
  );
}

export function SessionSettingsSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, sessionSettingsForm);
  return (
    <SavingSection
      id="session"
      request={() => ({
        mutation: SESSION_SETTINGS_UPDATE,
        input: { sessionSettings: form },
        rootField: 'sessionSettingsUpdate',
        localRecord: { sessionSettings: form },
        successMessage: 'Session settings saved',
      })}
    >
      <ToggleRow
        label="Session spans two calendar years"
        sub="Enable this if a session starts mid-year and runs into the next calendar year (e.g. September–July). Determines which years a session can be activated in."
        checked={form.spansTwoYears}
        onChange={(v) => setForm({ spansTwoYears: v })}
      />
    </SavingSection>
  );
}

export function SecuritySection() {
  const { school, track } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, securitySettingsForm);
  const set = (patch: Obj) => setForm({ ...form, ...patch });
  return (
    <SavingSection
      id="security"
      request={() => ({
        mutation: SECURITY_SETTINGS_UPDATE,
        input: { securitySettings: form },
        rootField: 'securitySettingsUpdate',
        localRecord: { securitySettings: form },
        successMessage: 'Security settings saved',
      })}
    >
      <h3 className={styles.subHeading}>Password Policy</h3>
      <NumberRow
        label="Minimum password length"
        min={6}
        max={32}
        value={form.passwordMinLength}
        onChange={(n) => set({ passwordMinLength: n })}
      />
      <ToggleRow
        label="Require a special character"
        sub="New passwords must include a symbol (!,@,#, etc.)"
        checked={form.requireSpecialChar}
        onChange={(v) => set({ requireSpecialChar: v })}
      />
      <ToggleRow
        label="Require two-factor authentication"
        sub="Staff must verify a second factor when signing in"
        checked={form.twoFactorRequired}
        onChange={(v) => set({ twoFactorRequired: v })}
      />
      <h3 className={styles.subHeading}>Sessions &amp; Lockouts</h3>
      <NumberRow
        label="Session timeout"
        sub="Minutes of inactivity before the school's server signs a session out. Apart from this, the app locks itself after 15 idle minutes (or at once with Lock, Ctrl+Shift+L)."
        min={5}
        value={form.sessionTimeoutMinutes}
        onChange={(n) => set({ sessionTimeoutMinutes: n })}
      />
      <NumberRow
        label="Max login attempts"
        min={1}
        value={form.maxLoginAttempts}
        onChange={(n) => set({ maxLoginAttempts: n })}
      />
      <NumberRow
        label="Lockout duration"
        sub="Minutes locked out after too many failed attempts"
        min={1}
        value={form.lockoutDurationMinutes}
        onChange={(n) => set({ lockoutDurationMinutes: n })}
      />
      <NumberRow
        label="Audit log retention"
        sub="Days activity logs are kept"
        min={7}
        value={form.auditLogRetentionDays}
        onChange={(n) => set({ auditLogRetentionDays: n })}
      />
      <hr className={styles.divider} />
      <ChangePassword
        mutation={PASSWORD_UPDATE}
        rootField="passwordUpdate"
        userId={school.id}
        logTag="Settings"
        track={track}
      />
    </SavingSection>
  );
}

interface FeeType {
  name?: string;
  isVisible?: boolean;
  order?: number;
}

/**
 * The fee rows: the school's visible fee types in their order, then any fee the stored structure
 * holds besides them (the set-up wizard stores its own five before any fee type exists), but not
 * a type hidden on purpose.
 */
export function feeRowNames(feeTypes: readonly FeeType[] | undefined, structure: FeesStructure): string[] {
  const typed = (feeTypes ?? [])
    .filter((t) => t && t.isVisible && t.name)
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0))
    .map((t) => t.name!);
  const hidden = new Set((feeTypes ?? []).filter((t) => t && !t.isVisible && t.name).map((t) => t.name!));
  const stored = [...Object.keys(structure.termly), ...Object.keys(structure.annual)].filter(
    (name) => !hidden.has(name),
  );
  return [...new Set([...typed, ...stored])];
}

export function FeesStructureSection({ panel }: { panel: ReactNode }) {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, feesStructureForm);
  const feeNames = feeRowNames(school.feeTypes as FeeType[] | undefined, form);
  return (
    <SavingSection
      id="fees"
      request={() => ({
        mutation: FEES_STRUCTURE_SAVE,
        input: { feesStructure: form },
        rootField: 'feesStructureSetup',
        localRecord: { feesStructure: form },
        successMessage: 'Fees structure saved',
      })}
    >
      {panel}
      <p className={styles.muted}>
        These amounts are only the starting point for a school's first term. Each term's fees, a class that pays
        something different, and one student's own fees are set in Finance → Fees, where they are applied to students.
      </p>
      {(['termly', 'annual'] as const).map((period) => (
        <div key={period} className={styles.group}>
          <h3 className={styles.subHeading}>{titleCase(period)} Fees</h3>
          {feeNames.map((name) => (
            <NumberRow
              key={name}
              label={name}
              min={0}
              value={form[period][name] ?? 0}
              onChange={(n) => setForm({ ...form, [period]: { ...form[period], [name]: n } })}
            />
          ))}
        </div>
      ))}
    </SavingSection>
  );
}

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

export function MobileAppSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, mobileAppForm);
  const set = (patch: Obj) => setForm({ ...form, ...patch });
  return (
    <SavingSection
      id="mobileApp"
      request={() => ({
        mutation: MOBILE_APP_SETTINGS_UPDATE,
        input: { mobileAppSettings: form },
        rootField: 'mobileAppSettingsUpdate',
        localRecord: { mobileAppSettings: form },
        successMessage: 'Mobile app settings saved',
      })}
    >
      <ToggleRow label="Enable mobile app access" checked={form.enabled} onChange={(v) => set({ enabled: v })} />
      <ToggleRow
        label="Allow parent login"
        checked={form.allowParentLogin}
        onChange={(v) => set({ allowParentLogin: v })}
      />
      <ToggleRow
        label="Allow student login"
        checked={form.allowStudentLogin}
        onChange={(v) => set({ allowStudentLogin: v })}
      />
      <ToggleRow
        label="Require PIN login"
        sub="Use a short PIN instead of a full password on mobile"
        checked={form.requirePinLogin}
        onChange={(v) => set({ requirePinLogin: v })}
      />
      <NumberRow
        label="Session duration (hours)"
        min={1}
        value={form.sessionDurationHours}
        onChange={(n) => set({ sessionDurationHours: n })}
      />
    </SavingSection>
  );
}
