/**
 * The administrator's settings page: a side index beside one scrolling column
 * of sections. The school's own sections save through the common save path;
 * the panels of feature areas load and save their own data.
 */
import { useMemo, useState, type ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import { isPanelBuilt, RegisteredPanel } from '@/core/app/routes/RegisteredScreen';
import { UnsentChangesPrompt } from '@/core/app/session/UnsentChangesPrompt';
import { useResetApp } from '@/core/app/session/useResetApp';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';
import { stateOnly } from '@/core/app/store/dbSyncMiddleware';
import { apolloClient } from '@/core/sync/apolloClient';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { DELETE_ACCOUNT } from './api/settingsDocuments';
import { SettingsContext, type SettingsPageContext } from './SettingsContext';
import { PanelNotBuilt, SettingsSection } from './SettingsWidgets';
import { SettingsSideIndex } from './SettingsSideIndex';
import { settingsSections, type SettingsSectionEntry } from './settingsSections';
import { usePageOperations } from './usePageOperations';
import { useSchoolSectionSave } from './useSchoolSectionSave';
import {
  AboutSection,
  AccountSection,
  AddressSection,
  BrandingSection,
  brandingForm,
  ProfileSection,
  SignatureSection,
} from './sections/IdentitySections';
import { AttendanceSettingsSection, type LocationPicker } from './sections/AttendanceSection';
import { DataManagementSection } from './sections/DataManagementSection';
import { FeesStructureSection } from './sections/FeesStructureSection';
import {
  MobileAppSection,
  SecuritySection,
  SessionSettingsSection,
  SystemConfigurationSection,
} from './sections/PolicySections';
import { ReportPreferencesSection } from './sections/ReportPreferencesSection';
import { FeedbackSection, SupportSection } from './sections/FeedbackSections';
import { IntegrationSection } from './sections/IntegrationSection';
import { SyncSection } from './sections/SyncSection';
import { useRecordForm } from './useRecordForm';
import { useSectionIndex } from './useSectionIndex';
import styles from './Settings.module.css';
import { errorText } from '@/core/data/errors';

/**
 * A panel an area registers under the section's id, in the card of its section and titled like its index
 * entry; the not-built notice in that card when this build has none.
 */
function hostedPanel(entry: SettingsSectionEntry): ReactNode {
  if (!isPanelBuilt(entry.id)) return <PanelNotBuilt title={entry.label} icon={entry.icon} />;
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <RegisteredPanel id={entry.id} />
    </SettingsSection>
  );
}

/** The attendance area's location map, drawn inside the page's own attendance section. */
function LocationPanel(props: Parameters<LocationPicker>[0]) {
  return <RegisteredPanel id="schoolLocation" props={props} />;
}

export function Settings() {
  const school = useAppSelector((s) => s.school.school);
  const dispatch = useAppDispatch();
  const show = useNotify();
  const engine = useOptionalSyncEngine();
  const { resetApp, ...unsentChanges } = useResetApp(engine);
  const track = usePageOperations();
  const { saveSection, isOnline } = useSchoolSectionSave(track);
  const { active, pick, anchor } = useSectionIndex('profile');
  const [branding, setBranding] = useRecordForm(school, brandingForm);
  const [deleting, setDeleting] = useState(false);

  const ctx = useMemo<SettingsPageContext>(
    () => ({ school, isOnline, saveSection, track }),
    [school, isOnline, saveSection, track],
  );

  const deleteAccount = async (typed: string) => {
    if (typed !== 'DELETE') return show('error', 'Type DELETE to confirm');
    setDeleting(true);
    try {
      const result = await track(() => apolloClient.mutate({ mutation: DELETE_ACCOUNT }));
      const answer = (result.data as { deleteAccount?: { success?: boolean; message?: string } } | null)?.deleteAccount;
      show(answer?.success ? 'success' : 'error', answer?.message ?? '');
      // The sign-out empties the school. Emptying it first would let the frame unmount this page,
      // and with it the "Unsynced changes" prompt the sign-out may need to show.
      if (answer?.success) await resetApp();
    } catch (error) {
      show('error', errorText(error, 'Could not delete account'));
    } finally {
      setDeleting(false);
    }
  };

  const mergeSignature = (url: string) => {
    setBranding({ ...branding, signature: url });
    // The local copy comes from the server with the record's new stamp (the signature section syncs
    // the school's store); nothing is sent.
    dispatch(stateOnly(setSchool({ ...school, branding: { ...((school.branding as object) ?? {}), signature: url } })));
  };

  const blocks: Record<string, ReactNode> = {
    profile: <ProfileSection />,
    about: <AboutSection />,
    address: <AddressSection />,
    branding: <BrandingSection form={branding} setForm={setBranding} />,
    signature: <SignatureSection onSaved={mergeSignature} />,
    system: <SystemConfigurationSection />,
    session: <SessionSettingsSection />,
    security: <SecuritySection />,
    fees: (
      <FeesStructureSection
        panel={
          isPanelBuilt('feeTypes') ? (
            <RegisteredPanel id="feeTypes" props={{ school, dispatch }} />
          ) : (
            <p className={styles.muted}>Fee types: not available in this build.</p>
          )
        }
      />
    ),
    attendance: (
      <AttendanceSettingsSection LocationPicker={isPanelBuilt('schoolLocation') ? LocationPanel : undefined} />
    ),
    reports: <ReportPreferencesSection />,
    integration: <IntegrationSection />,
    dataManagement: <DataManagementSection onClearLocalData={() => void resetApp()} />,
    mobileApp: <MobileAppSection />,
    feedback: <FeedbackSection />,
    support: <SupportSection />,
    sync: <SyncSection engine={engine} />,
    account: <AccountSection onSignOut={() => void resetApp()} onDelete={deleteAccount} deleting={deleting} />,
  };
  const name = typeof school.name === 'string' ? school.name : '';

  return (
    <SettingsContext.Provider value={ctx}>
      <div className={styles.page}>
        <SettingsSideIndex
          entries={settingsSections}
          active={active}
          onPick={pick}
          isOnline={isOnline}
          image={(school.branding as { logo?: string } | undefined)?.logo}
          initials={(name[0] ?? 'S').toUpperCase()}
          name={name ? titleCase(name) : 'School'}
          caption="Administrator"
        />
        <div className={styles.column}>
          {settingsSections.map((entry) => (
            <div key={entry.id} id={`settings-${entry.id}`} data-section={entry.id} ref={anchor(entry.id)}>
              {entry.hosted ? hostedPanel(entry) : blocks[entry.id]}
            </div>
          ))}
        </div>
      </div>
      <UnsentChangesPrompt {...unsentChanges} />
    </SettingsContext.Provider>
  );
}

export default Settings;
