import { useEffect, useState, type ComponentType } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { CardCarousel } from '@/core/ui/kit/CardCarousel';
import { DB } from '@/core/data/DB';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { SignupBackdrop } from './SignupBackdrop';
import { Basic } from './steps/Basic';
import { Customization } from './steps/Customization';
import { FeesStructureStep } from './steps/FeesStructureStep';
import { AttendanceSettingsSetup, SessionSetupStep } from './steps/NotBuiltStep';
import { Profile } from './steps/Profile';
import { ReportPreferences } from './steps/ReportPreferences';
import type { StepProps } from './useStepSave';
import { LAST_STEP, startingStep, wizardStepStates } from './wizardSteps';
import styles from './Setup.module.css';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { readAuthSession } from '@/core/app/session/authSession';

/**
 * Whether this school is signed in on this computer: its own stored session and an open
 * database. An open database alone proves nothing: a sign-out empties it but leaves it open,
 * and the administrator's frame would then ask for a session that a sign-up never stored.
 */
function signedInAs(schoolId: unknown): boolean {
  const auth = readAuthSession();
  return DB.isOpen() && auth !== null && auth.type === 'admin' && auth.id === String(schoolId ?? '');
}

export const SCHOOL_READY = 'Your school is set up. Sign in with your e-mail and password to start.';

export const SetupStepList: ReadonlyArray<{ step: number; label: string; component: ComponentType<StepProps> }> = [
  { step: 1, label: 'Basic Info', component: Basic },
  { step: 2, label: 'Session', component: SessionSetupStep },
  { step: 3, label: 'System Configuration', component: Customization },
  { step: 4, label: 'Attendance Settings', component: AttendanceSettingsSetup },
  { step: 5, label: 'Fees Structure', component: FeesStructureStep },
  { step: 6, label: 'Profile', component: Profile },
  { step: 7, label: 'Report Preferences', component: ReportPreferences },
];

/** "/welcome/setup": the seven set-up steps of a new school account. */
export function Setup() {
  const school = useAppSelector((state) => state.school.school);
  const location = useLocation();
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const [currentStep, setCurrentStep] = useState(() => startingStep(location.state, school as never));
  const [isMutating, setIsMutating] = useState(false);

  const schoolId = school.id;
  useEffect(() => {
    setIsMutating(false);
    if (currentStep <= LAST_STEP) return;
    // Signed in already (set-up resumed after a sign-in): straight in. After a sign-up nobody is
    // signed in yet, so the sign-in page says why it is shown.
    if (signedInAs(schoolId)) {
      navigate(adminLinks.home());
      return;
    }
    dispatch(setNotification(notify('success', SCHOOL_READY)));
    navigate('/login/admin');
  }, [currentStep, dispatch, navigate, schoolId]);

  const states = wizardStepStates(school.accountSetup as Record<string, unknown> | undefined, currentStep, isMutating);
  const entry = SetupStepList.find(({ step }) => step === currentStep);
  if (!entry) return null;
  const Current = entry.component;
  const index = currentStep - 1;
  const dotState = (i: number) =>
    states[i].current ? 'current' : states[i].done ? 'done' : states[i].locked ? 'locked' : 'default';

  return (
    <SignupBackdrop>
      <div className={styles.wizard}>
        <CardCarousel
          slideCount={SetupStepList.length}
          activeIndex={index}
          dotState={dotState}
          dotEnabled={(i) => !states[i].locked}
          onDotClick={(i) => setCurrentStep(i + 1)}
          canGoPrev={currentStep >= 2 && !isMutating}
          canGoNext={currentStep < LAST_STEP && !states[currentStep].locked}
          peekNext={currentStep < LAST_STEP}
          onPrev={() => setCurrentStep((step) => step - 1)}
          onNext={() => setCurrentStep((step) => step + 1)}
          ariaLabel="Setup wizard steps"
        >
          <Current key={currentStep} setCurrentStep={setCurrentStep} setIsMutating={setIsMutating} />
        </CardCarousel>
      </div>
    </SignupBackdrop>
  );
}
