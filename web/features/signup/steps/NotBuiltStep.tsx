import { useMutation } from '@apollo/client';
import { isScreenBuilt, OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { SKIP_SETUP_STEP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { StepCard } from './StepCard';
import styles from './StepCard.module.css';

interface NotBuiltStepProps extends StepProps {
  heading: string;
  screen: string;
  flag: 'sessionSetupCompleted' | 'attendanceSettingsSet';
  progressEvent: string;
}

/**
 * An optional step whose screen is not part of this build: it says so and offers to skip, which
 * marks the step done on the server so the later steps open.
 */
function NotBuiltStep({ heading, screen, flag, progressEvent, ...props }: NotBuiltStepProps) {
  const { run, saving, progress, school } = useStepSave(props, progressEvent);
  const [skip] = useMutation(SKIP_SETUP_STEP);
  const done = isSetupFlagSet(school, flag);

  const onSkip = () =>
    void run(async () => {
      const { data } = await skip({ variables: { input: { id: school.id, step: flag } } });
      return data?.skipSetupStep;
    });

  return (
    <StepCard
      heading={heading}
      saving={saving}
      progress={progress}
      checklist={[{ text: 'This step is optional; you can do it later in Settings.', isValid: done }]}
    >
      <p className={styles.notice} data-not-available={screen}>
        Not available in this build: {screen}
      </p>
      <div className={styles.buttons}>
        <button type="button" className={styles.secondary} onClick={onSkip}>
          Skip
        </button>
      </div>
    </StepCard>
  );
}

/** The structure area's session step when this build has it, else the placeholder that can skip. */
export function SessionSetupStep(props: StepProps) {
  if (isScreenBuilt('SessionSetupStep')) return <OptionalScreen name="SessionSetupStep" props={{ ...props }} />;
  return (
    <NotBuiltStep
      {...props}
      heading="Session"
      screen="SessionSetupStep"
      flag="sessionSetupCompleted"
      progressEvent="session setup progress"
    />
  );
}

/** The attendance area's step when this build has it, else the placeholder that can skip. */
export function AttendanceSettingsSetup(props: StepProps) {
  if (isScreenBuilt('AttendanceSettingsSetup')) {
    return <OptionalScreen name="AttendanceSettingsSetup" props={{ ...props }} />;
  }
  return (
    <NotBuiltStep
      {...props}
      heading="Set Your Attendance Policies"
      screen="AttendanceSettingsSetup"
      flag="attendanceSettingsSet"
      progressEvent="attendance settings setup progress"
    />
  );
}
