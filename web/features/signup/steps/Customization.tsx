import { useMutation } from '@apollo/client';
import { mdiCogOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type ReactNode, type SetStateAction } from 'react';
import { Radio } from '@/core/ui/kit/Radio';
import { SYSTEM_CONFIGURATION_SETUP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { SaveButtons } from './SaveButtons';
import { StepCard } from './StepCard';
import styles from './StepCard.module.css';

export interface SystemConfiguration {
  allowParentAccess: boolean;
  enableGradingOverrides: boolean;
  enableOnlineExams: boolean;
  noOfPeriods: number | '';
  parentCommunication: { newsletterFrequency: string; parentNotifications: boolean };
  privacy: boolean;
  signupOption: boolean;
}

const DEFAULTS: SystemConfiguration = {
  allowParentAccess: false,
  enableGradingOverrides: false,
  enableOnlineExams: true,
  noOfPeriods: 10,
  parentCommunication: { newsletterFrequency: 'monthly', parentNotifications: true },
  privacy: false,
  signupOption: true,
};

/** The defaults with the stored record laid over, its parent communication merged field by field. */
export function initialConfiguration(stored: unknown): SystemConfiguration {
  const record = (stored && typeof stored === 'object' ? stored : {}) as Partial<SystemConfiguration>;
  return {
    ...DEFAULTS,
    ...record,
    parentCommunication: { ...DEFAULTS.parentCommunication, ...(record.parentCommunication ?? {}) },
  };
}

type Switch = 'allowParentAccess' | 'enableGradingOverrides' | 'enableOnlineExams' | 'privacy' | 'signupOption';

function Setting({ title, desc, children }: { title: string; desc: string; children: ReactNode }) {
  return (
    <div className={styles.setting}>
      <Icon path={mdiCogOutline} size={0.8} aria-hidden="true" />
      <div>
        <h3>{title}</h3>
        <p>{desc}</p>
      </div>
      {children}
    </div>
  );
}

/** Step 3: the school's system preferences. */
export function Customization(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'customization setup progress');
  const [save] = useMutation(SYSTEM_CONFIGURATION_SETUP);
  const [config, setConfig] = useState(() => initialConfiguration(school.systemConfiguration));

  const toggle = (field: Switch) => (update: SetStateAction<boolean>) =>
    setConfig((current) => ({ ...current, [field]: typeof update === 'function' ? update(current[field]) : update }));
  const toggleNotifications = (update: SetStateAction<boolean>) =>
    setConfig((current) => {
      const was = current.parentCommunication.parentNotifications;
      return {
        ...current,
        parentCommunication: {
          ...current.parentCommunication,
          parentNotifications: typeof update === 'function' ? update(was) : update,
        },
      };
    });
  const allowed = (field: Switch) => (
    <Radio value={config[field]} setValue={toggle(field)} on="Allowed" off="Not allowed" />
  );

  const onSave = () =>
    void run(async () => {
      const { data } = await save({ variables: { input: { id: school.id, systemConfiguration: config } } });
      return data?.systemConfigurationSetup;
    });

  return (
    <StepCard
      heading="Set Up System Preferences"
      saving={saving}
      progress={progress}
      showPercentage
      checklist={[
        { text: "Control whether parents can access their child's academic progress online." },
        { text: 'Choose whether teachers can override grades and whether online exams are enabled.' },
        { text: 'Set how many periods make up your school day, plus your privacy and self-signup preferences.' },
        {
          text: 'Confirm your settings to save and continue.',
          isValid: isSetupFlagSet(school, 'systemConfigurationSet'),
        },
      ]}
    >
      <Setting
        title="Allow Parent Access"
        desc="Grant parents access to view their child's academic progress, attendance, behavior reports, and other updates."
      >
        {allowed('allowParentAccess')}
      </Setting>
      <Setting
        title="Enable Grading Overrides"
        desc="Allow teachers to manually override calculated grades and adjust scores to reflect specific circumstances or corrections."
      >
        {allowed('enableGradingOverrides')}
      </Setting>
      <Setting title="Enable Online Exams" desc="Allow students take computer based tests and exams">
        {allowed('enableOnlineExams')}
      </Setting>
      <Setting
        title="Periods Per Day"
        desc="How many class periods make up a typical school day. You can build out the full daily timetable later in Settings."
      >
        <input
          type="number"
          aria-label="Periods Per Day"
          min={5}
          max={20}
          value={config.noOfPeriods === '' ? 10 : config.noOfPeriods}
          onChange={(event) =>
            setConfig((current) => ({
              ...current,
              noOfPeriods: event.target.value === '' ? '' : Number(event.target.value),
            }))
          }
        />
      </Setting>
      <Setting
        title="Newsletter Frequency"
        desc="Set how often newsletters are sent to parents to keep them updated about school activities, events, and announcements."
      >
        <select
          aria-label="Newsletter Frequency"
          value={config.parentCommunication.newsletterFrequency}
          onChange={(event) =>
            setConfig((current) => ({
              ...current,
              parentCommunication: { ...current.parentCommunication, newsletterFrequency: event.target.value },
            }))
          }
        >
          <option value="weekly">weekly</option>
          <option value="monthly">monthly</option>
          <option value="termly">termly</option>
        </select>
      </Setting>
      <Setting
        title="Allow Notifications"
        desc="Enable or disable notifications for parents, ensuring they receive timely updates about their child's progress, important deadlines, or school news."
      >
        <Radio
          value={config.parentCommunication.parentNotifications}
          setValue={toggleNotifications}
          on="Allowed"
          off="Not allowed"
        />
      </Setting>
      <Setting title="Privacy" desc="Show school details such as email and Ids">
        {allowed('privacy')}
      </Setting>
      <Setting
        title="Signup Option"
        desc="Allow teachers create their account themselves. They'd require the school's id"
      >
        {allowed('signupOption')}
      </Setting>
      <SaveButtons onSave={onSave} skipText="Skip — use default settings" />
    </StepCard>
  );
}
