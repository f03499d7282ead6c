/** The school-wide policy sections: system, session, security and mobile app. */
import { titleCase } from '@/core/format/textCase';
import { ChangePassword } from '../ChangePassword';
import {
  MOBILE_APP_SETTINGS_UPDATE,
  PASSWORD_UPDATE,
  SECURITY_SETTINGS_UPDATE,
  SESSION_SETTINGS_UPDATE,
  SYSTEM_CONFIGURATION_SAVE,
} from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import {
  mobileAppForm,
  newsletterFrequencies,
  securitySettingsForm,
  sessionSettingsForm,
  systemConfigurationForm,
} from '../settingsForms';
import { SettingRow, ToggleRow } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { NumberRow, SavingSection } from './SavingSection';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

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
