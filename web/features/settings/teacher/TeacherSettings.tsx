/** The teacher's settings page, built like the administrator's: a side index and one column of sections. */
import {
  mdiAccount,
  mdiAccountCircleOutline,
  mdiAlertCircleOutline,
  mdiAlertOutline,
  mdiFileDocumentOutline,
  mdiLock,
  mdiLogout,
  mdiPhone,
  mdiShieldAccount,
  mdiSignatureFreehand,
  mdiSync,
  mdiToggleSwitchOutline,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { RegisteredPanel } from '@/core/app/routes/RegisteredScreen';
import { Button } from '@/core/ui/kit/Button';
import { titleCase } from '@/core/format/textCase';
import { UnsentChangesPrompt } from '@/core/app/session/UnsentChangesPrompt';
import { useResetApp } from '@/core/app/session/useResetApp';
import { SignatureSetup } from '@/features/signature';
import { useAppSelector } from '@/core/app/store/hooks';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { ChangePassword } from '../ChangePassword';
import { TEACHER_PASSWORD_UPDATE } from '../api/settingsDocuments';
import { SettingsSideIndex } from '../SettingsSideIndex';
import { SettingRow, SettingsSection, ToggleRow } from '../SettingsWidgets';
import { LocalDatabaseNote } from '../sections/DataManagementSection';
import { SyncControls } from '../sections/SyncSection';
import { usePageOperations } from '../usePageOperations';
import { useSectionIndex } from '../useSectionIndex';
import { DocumentsSection } from './DocumentsSection';
import { formatStaffName } from '@/core/format/personName';
import { initials } from './personName';
import { readTeacherPrefs, writeTeacherPrefs, type TeacherPrefs } from './teacherPrefs';
import { StatusChip, TeacherProfileSection } from './TeacherProfileSection';
import {
  BankDetailsSection,
  EmergencyContactSection,
  PersonalInfoSection,
  type TeacherSectionProps,
} from './TeacherSections';
import { useTeacherSave } from './useTeacherSave';
import styles from '../Settings.module.css';

export const teacherSettingsSections = [
  { id: 'profile', label: 'Profile', icon: mdiAccountCircleOutline },
  { id: 'personal', label: 'Personal Info', icon: mdiAccount },
  { id: 'emergency', label: 'Emergency Contact', icon: mdiPhone },
  { id: 'bank', label: 'Bank Details', icon: mdiShieldAccount },
  { id: 'documents', label: 'Documents', icon: mdiFileDocumentOutline },
  { id: 'signature', label: 'Signature', icon: mdiSignatureFreehand },
  { id: 'security', label: 'Security', icon: mdiLock },
  { id: 'app', label: 'App Preferences', icon: mdiToggleSwitchOutline },
  { id: 'sync', label: 'Sync & Data', icon: mdiSync },
  { id: 'account', label: 'Account', icon: mdiAlertCircleOutline },
] as const;

const SYNC_INTERVALS = [1, 2, 5, 10, 15, 30];
const LANDING_TABS = [
  ['dashboard', 'Dashboard'],
  ['attendance', 'Attendance'],
  ['assignments', 'Assignments'],
  ['questions', 'Questions'],
] as const;

const enGbDate = (value: unknown, withTime = false) => {
  if (!value) return '';
  const d = new Date(String(value));
  if (Number.isNaN(d.getTime())) return '';
  return withTime ? d.toLocaleString('en-GB') : d.toLocaleDateString('en-GB');
};

function AppPreferences() {
  const [prefs, setPrefs] = useState<TeacherPrefs>(() => readTeacherPrefs());
  const change = <K extends keyof TeacherPrefs>(key: K, value: TeacherPrefs[K]) => {
    const next = { ...prefs, [key]: value };
    setPrefs(next);
    writeTeacherPrefs(next);
  };
  return (
    <SettingsSection title="App Preferences" icon={mdiToggleSwitchOutline}>
      <p className={styles.muted}>Saved on this computer as you change them, and kept when you sign out.</p>
      <ToggleRow
        label="Push notifications"
        sub="Receive in-app alerts for assignments, reports and reminders"
        checked={prefs.notificationsEnabled}
        onChange={(v) => change('notificationsEnabled', v)}
      />
      <ToggleRow
        label="Attendance reminder"
        sub="Show a reminder to sign in each morning"
        checked={prefs.showAttendanceReminder}
        onChange={(v) => change('showAttendanceReminder', v)}
      />
      <ToggleRow
        label="Compact view"
        sub="Reduce spacing in lists and tables"
        checked={prefs.compactView}
        onChange={(v) => change('compactView', v)}
      />
      <ToggleRow
        label="Background auto-sync"
        sub="Automatically sync data when online"
        checked={prefs.autoSync}
        onChange={(v) => change('autoSync', v)}
      />
      <SettingRow label="Sync interval" editing hint="How often background sync runs">
        <select
          className={styles.input}
          aria-label="Sync interval"
          value={prefs.syncIntervalMin}
          onChange={(e) => change('syncIntervalMin', Number(e.target.value))}
        >
          {SYNC_INTERVALS.map((n) => (
            <option key={n} value={n}>
              {n} min
            </option>
          ))}
        </select>
      </SettingRow>
      <SettingRow label="Default landing tab" editing hint="Which section opens first">
        <select
          className={styles.input}
          aria-label="Default landing tab"
          value={prefs.defaultTab}
          onChange={(e) => change('defaultTab', e.target.value)}
        >
          {LANDING_TABS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </SettingRow>
    </SettingsSection>
  );
}

export function TeacherSettings() {
  const teacher = useAppSelector((s) => s.teacher.teacher);
  const engine = useOptionalSyncEngine();
  const navigate = useNavigate();
  const { resetApp, ...unsentChanges } = useResetApp(engine);
  const { saveTeacher, busy, isOnline } = useTeacherSave();
  const trackPassword = usePageOperations('Updating password…');
  const { active, pick, anchor } = useSectionIndex('profile');
  const props: TeacherSectionProps = { teacher, busy, isOnline, saveTeacher };
  const name = formatStaffName(teacher);
  const department =
    typeof teacher.department === 'string' && teacher.department ? titleCase(teacher.department) : 'Teacher';

  const blocks: Record<string, JSX.Element> = {
    profile: <TeacherProfileSection {...props} />,
    personal: <PersonalInfoSection {...props} />,
    emergency: <EmergencyContactSection {...props} />,
    bank: <BankDetailsSection {...props} />,
    documents: <DocumentsSection {...props} />,
    signature: (
      <SettingsSection title="Signature" icon={mdiSignatureFreehand}>
        <SignatureSetup
          recordStore="teachers"
          description="Your own signature. It is printed on the report cards of the class you are class teacher of."
        />
      </SettingsSection>
    ),
    security: (
      <SettingsSection title="Security" icon={mdiLock}>
        <ChangePassword
          mutation={TEACHER_PASSWORD_UPDATE}
          rootField="teacherPasswordUpdate"
          userId={teacher.id}
          logTag="TeacherSettings"
          track={trackPassword}
        />
        <hr className={styles.divider} />
        <h3 className={styles.subHeading}>Session</h3>
        <p className={styles.muted}>Last login: {enGbDate(teacher.lastLogin, true) || 'Unknown'}</p>
        <Button className={styles.dangerOutline} onClick={() => void resetApp()}>
          <Icon path={mdiLogout} size={0.7} /> Sign out
        </Button>
      </SettingsSection>
    ),
    app: <AppPreferences />,
    sync: (
      <SettingsSection title="Sync & Data" icon={mdiSync}>
        <SyncControls engine={engine} isOnline={isOnline} />
        <hr className={styles.divider} />
        <LocalDatabaseNote onClear={() => void resetApp()} />
        <Button onClick={() => navigate('../sync', { relative: 'path' })}>
          <Icon path={mdiSync} size={0.7} /> Open the Sync Centre
        </Button>
        <hr className={styles.divider} />
        <h3 className={styles.subHeading}>Backup &amp; Restore</h3>
        <RegisteredPanel id="backupRestore" />
      </SettingsSection>
    ),
    account: (
      <SettingsSection title="Account" icon={mdiAlertCircleOutline}>
        <SettingRow
          label="Teacher ID"
          value={<code>{typeof teacher.id === 'string' && teacher.id ? teacher.id : '—'}</code>}
        />
        <SettingRow label="Email" value={typeof teacher.email === 'string' && teacher.email ? teacher.email : '—'} />
        <SettingRow
          label="Staff type"
          value={typeof teacher.staffType === 'string' && teacher.staffType ? teacher.staffType : 'Teacher'}
        />
        <SettingRow label="Employment date" value={enGbDate(teacher.employmentDate) || '—'} />
        <SettingRow label="Account status" value={<StatusChip status={teacher.status} />} />
        <hr className={styles.divider} />
        <h3 className={styles.dangerHeading}>
          <Icon path={mdiAlertOutline} size={0.8} /> Danger Zone
        </h3>
        <p className={styles.muted}>
          Signing out will clear your local session. To deactivate your account, contact your school administrator.
        </p>
        <Button className={styles.danger} onClick={() => void resetApp()}>
          Sign out of account
        </Button>
      </SettingsSection>
    ),
  };

  return (
    <>
      <div className={styles.page}>
        <SettingsSideIndex
          entries={teacherSettingsSections}
          active={active}
          onPick={pick}
          isOnline={isOnline}
          image={typeof teacher.image === 'string' && teacher.image ? teacher.image : undefined}
          initials={initials(teacher)}
          name={name || 'Teacher'}
          caption={department}
        />
        <div className={styles.column}>
          {teacherSettingsSections.map((entry) => (
            <div key={entry.id} data-section={entry.id} ref={anchor(entry.id)}>
              {blocks[entry.id]}
            </div>
          ))}
        </div>
      </div>
      <UnsentChangesPrompt {...unsentChanges} />
    </>
  );
}

export default TeacherSettings;
