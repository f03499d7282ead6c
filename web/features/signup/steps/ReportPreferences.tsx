import { useMutation } from '@apollo/client';
import { useState, type SetStateAction } from 'react';
import { Radio } from '@/core/ui/kit/Radio';
import { REPORT_PREFERENCES_SETUP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { TextField } from './fields';
import { SaveButtons } from './SaveButtons';
import { StepCard } from './StepCard';
import styles from './StepCard.module.css';

type Part = Record<string, unknown>;

export interface ReportPreferenceParts {
  reportCardSettings: {
    reportCardTitle: string;
    showReportCardTitle: boolean;
    showReportCardDate: boolean;
    showWatermark: boolean;
  };
  schoolDetailsSettings: { showSchoolLogo: boolean; showStamp: boolean };
  remarksSettings: { defaultAcademicSummary: string; defaultBehavioralNote: string };
}

const DEFAULTS: ReportPreferenceParts = {
  reportCardSettings: {
    reportCardTitle: 'Terminal Report',
    showReportCardTitle: true,
    showReportCardDate: true,
    showWatermark: false,
  },
  schoolDetailsSettings: { showSchoolLogo: true, showStamp: true },
  remarksSettings: { defaultAcademicSummary: '', defaultBehavioralNote: '' },
};

/** Only the three parts this step edits, each defaults first with the stored part laid over. */
export function initialReportPreferences(stored: unknown): ReportPreferenceParts {
  const record = (stored && typeof stored === 'object' ? stored : {}) as Record<string, Part | undefined>;
  return {
    reportCardSettings: { ...DEFAULTS.reportCardSettings, ...(record.reportCardSettings ?? {}) },
    schoolDetailsSettings: { ...DEFAULTS.schoolDetailsSettings, ...(record.schoolDetailsSettings ?? {}) },
    remarksSettings: { ...DEFAULTS.remarksSettings, ...(record.remarksSettings ?? {}) },
  } as ReportPreferenceParts;
}

/** Step 7: what the report cards show; its save ends the wizard. */
export function ReportPreferences(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'report preferences setup progress');
  const [save] = useMutation(REPORT_PREFERENCES_SETUP);
  const [prefs, setPrefs] = useState(() => initialReportPreferences(school.reportPreferences));

  const setPart = <K extends keyof ReportPreferenceParts>(
    part: K,
    field: keyof ReportPreferenceParts[K],
    value: unknown,
  ) => setPrefs((current) => ({ ...current, [part]: { ...current[part], [field]: value } }));
  const toggleDetail = (field: 'showSchoolLogo' | 'showStamp') => (update: SetStateAction<boolean>) =>
    setPrefs((current) => {
      const was = current.schoolDetailsSettings[field];
      return {
        ...current,
        schoolDetailsSettings: {
          ...current.schoolDetailsSettings,
          [field]: typeof update === 'function' ? update(was) : update,
        },
      };
    });

  const onSave = () =>
    void run(async () => {
      const { data } = await save({ variables: { input: { id: school.id, reportPreferences: prefs } } });
      return data?.reportPreferencesSetup;
    });

  return (
    <StepCard
      heading="Set Your Report Preferences"
      saving={saving}
      progress={progress}
      checklist={[
        {
          text: "Choose a report card title and what shows on your students' report cards.",
          isValid: isSetupFlagSet(school, 'reportPreferencesSet'),
        },
        { text: 'Fine-grained grading/attendance report settings can be adjusted later in Settings.' },
      ]}
    >
      <TextField
        label="Report card title"
        value={prefs.reportCardSettings.reportCardTitle}
        onChange={(value) => setPart('reportCardSettings', 'reportCardTitle', value)}
        placeholder="e.g. Terminal Report"
      />
      <div className={styles.setting}>
        <div>
          <h3>Show school logo on report card</h3>
        </div>
        <Radio
          value={prefs.schoolDetailsSettings.showSchoolLogo}
          setValue={toggleDetail('showSchoolLogo')}
          on="Shown"
          off="Hidden"
        />
      </div>
      <div className={styles.setting}>
        <div>
          <h3>Show school stamp on report card</h3>
        </div>
        <Radio
          value={prefs.schoolDetailsSettings.showStamp}
          setValue={toggleDetail('showStamp')}
          on="Shown"
          off="Hidden"
        />
      </div>
      <TextField
        label="Default academic summary remark"
        value={prefs.remarksSettings.defaultAcademicSummary}
        onChange={(value) => setPart('remarksSettings', 'defaultAcademicSummary', value)}
        placeholder="e.g. A promising term overall"
      />
      <TextField
        label="Default behavioral note"
        value={prefs.remarksSettings.defaultBehavioralNote}
        onChange={(value) => setPart('remarksSettings', 'defaultBehavioralNote', value)}
        placeholder="e.g. Well behaved and respectful"
      />
      <SaveButtons onSave={onSave} mainText="Save and Finish " skipText="Skip — use default report preferences" />
    </StepCard>
  );
}
