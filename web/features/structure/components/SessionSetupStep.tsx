import { ApolloError, useMutation } from '@apollo/client';
import { mdiArrowRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppDispatch } from '@/core/app/store/hooks';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { DB } from '@/core/data/DB';
import { Button } from '@/core/ui/kit/Button';
import { Calendar } from '@/core/ui/widgets/Calendar';
import { useNotify } from '@/core/ui/kit/useNotify';
import { isSetupFlagSet, SaveButtons, StepCard, stepStyles, useStepSave, type StepProps } from '@/features/signup';
import { SESSION_SETUP, type SessionSetupInput } from '../api/sessionSetup';
import { EDUCATION_SYSTEM_PRESETS, type EducationSystem } from '../utils/educationSystem';
import { activeSessionIdOf } from '../utils/sessions';
import {
  isSetupComplete,
  schoolWithoutPassword,
  setupEntryError,
  setupSessionLabel,
  setupYears,
  skipSetupInput,
  type SetupSessionEntry,
  type SetupTermEntry,
} from '../utils/sessionSetup';
import { SystemPicker } from './SystemPicker';
import styles from './SessionSetupStep.module.css';

type Which = 'start' | 'end';

const longDate = (value: string) =>
  value
    ? new Date(value).toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' })
    : 'Not set';

interface StoredSession {
  year?: number | null;
  currentTerm?: number | null;
  terms?: Array<{ name?: string | null; start?: string | null; end?: string | null }> | null;
}

/** Step 2 of the set-up wizard: the education system, the academic year and the current term. */
export function SessionSetupStep(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'session setup progress');
  const dispatch = useAppDispatch();
  const notify = useNotify();
  const navigate = useNavigate();
  const [mutate] = useMutation(SESSION_SETUP, { errorPolicy: 'all' });
  const schoolId = String(school.id ?? '');
  const [system, setSystem] = useState<EducationSystem>(
    () => (school.educationSystem as EducationSystem | undefined) ?? EDUCATION_SYSTEM_PRESETS[0],
  );
  const [session, setSession] = useState<SetupSessionEntry>({ year: '', currentTerm: '', school: schoolId });
  const [term, setTerm] = useState<SetupTermEntry>({ start: '', end: '', name: '' });
  const [picking, setPicking] = useState(false);
  const [calendar, setCalendar] = useState<Which | null>(null);
  const done = isSetupFlagSet(school, 'sessionSetupCompleted');
  const complete = isSetupComplete(system, session, term);

  // A school that has a session already opens the step on it.
  const storedSessionId = activeSessionIdOf(school);
  useEffect(() => {
    if (!storedSessionId || !DB.isOpen()) return;
    let live = true;
    void DB.records
      .get('sessions_with_terms', storedSessionId)
      .then((row) => {
        const found = row as StoredSession | null;
        if (!live || !found) return;
        setSession((current) =>
          current.year === '' && current.currentTerm === ''
            ? { ...current, year: found.year ?? '', currentTerm: found.currentTerm ?? '' }
            : current,
        );
        const current = found.terms?.[found.currentTerm ?? 0];
        if (current) {
          setTerm((entry) =>
            entry.start || entry.end || entry.name
              ? entry
              : { start: current.start ?? '', end: current.end ?? '', name: current.name ?? '' },
          );
        }
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [storedSessionId]);

  const send = (input: SessionSetupInput) =>
    run(async () => {
      const { data, errors } = await mutate({ variables: { input } });
      if (errors?.length) {
        console.error('Error:', errors);
        throw new ApolloError({ graphQLErrors: errors });
      }
      const answer = data?.sessionSetup;
      if (!answer) throw new ApolloError({ errorMessage: 'The server did not answer the set-up.' });
      const { classes, subjects, ...rest } = answer;
      if (classes) dispatch(schoolActions.setClasses(classes));
      if (subjects) dispatch(schoolActions.setSubjects(subjects));
      return rest;
    });

  const onSave = () => {
    if (!complete) {
      notify('error', setupEntryError(session));
      return;
    }
    void send({ id: schoolId, session, system, term, school: schoolWithoutPassword(school) });
  };

  const onSkip = () => void send(skipSetupInput(school, new Date()));

  const choose = (chosen: EducationSystem) => {
    setSystem(chosen);
    setPicking(false);
    setTerm({ start: '', end: '', name: '' });
    setSession((current) => ({ ...current, currentTerm: '' }));
  };

  if (done) {
    const stored = school.session as StoredSession | undefined;
    return (
      <StepCard
        heading="Session Already Set Up"
        saving={false}
        progress={progress}
        checklist={[
          {
            text: 'Your education system, classes, subjects, and session have already been created for this school.',
            isValid: true,
          },
        ]}
      >
        <p>
          To change your current term or session, or switch to a different education system, use Session Management
          instead — resubmitting this step would create duplicates.
        </p>
        <dl className={styles.summary}>
          <dt>Education System</dt>
          <dd>{(school.educationSystem as EducationSystem | undefined)?.system ?? 'Not set'}</dd>
          <dt>Current Academic Session</dt>
          <dd>{setupSessionLabel(stored?.year ?? (session.year === '' ? null : session.year))}</dd>
          <dt>Current Term</dt>
          <dd>{stored?.terms?.[stored.currentTerm ?? 0]?.name ?? (term.name || 'Not set')}</dd>
        </dl>
        <div className={stepStyles.buttons}>
          <Button className={stepStyles.primary} onClick={() => props.setCurrentStep((step) => step + 1)}>
            Continue <Icon path={mdiArrowRight} size={0.7} aria-hidden="true" />
          </Button>
          <button type="button" className={stepStyles.secondary} onClick={() => navigate(adminLinks.sessions())}>
            Go to Session Management
          </button>
        </div>
      </StepCard>
    );
  }

  const years = setupYears(new Date());
  return (
    <StepCard
      heading="Set Up Your Education System and Session"
      saving={saving}
      progress={progress}
      showPercentage
      checklist={[
        { text: 'Choose your preferred education system from the available options.', isValid: !!system.system },
        {
          text: 'Enter the academic year and specify the current term.',
          isValid: session.year !== '' && session.currentTerm !== '',
        },
        {
          text: 'Use the date pickers to set the start and end dates for the current term.',
          isValid: !!term.start && !!term.end,
        },
        { text: 'Confirm all details to ensure accuracy before proceeding.', isValid: complete },
      ]}
    >
      <div className={styles.rows}>
        <div className={styles.row}>
          <span className={styles.label}>Education System</span>
          <strong>{system.system || 'Not set'}</strong>
          <button type="button" className={stepStyles.secondary} onClick={() => setPicking(true)}>
            Change
          </button>
        </div>
        <div className={styles.row}>
          <span className={styles.label}>Current Academic Session</span>
          <strong>{setupSessionLabel(session.year)}</strong>
          <select
            aria-label="Academic year"
            value={session.year === '' ? '' : String(session.year)}
            onChange={(event) =>
              setSession((current) => ({ ...current, year: event.target.value ? Number(event.target.value) : '' }))
            }
          >
            <option value="">Select year</option>
            {years.map((year) => (
              <option key={year} value={year}>
                {year}
              </option>
            ))}
          </select>
        </div>
        <div className={styles.row}>
          <span className={styles.label}>Current Term</span>
          <strong>{term.name || 'Not set'}</strong>
          <select
            aria-label="Current term"
            value={session.currentTerm === '' ? '' : String(session.currentTerm)}
            onChange={(event) => {
              const index = event.target.value === '' ? '' : Number(event.target.value);
              setSession((current) => ({ ...current, currentTerm: index }));
              setTerm((current) => ({ ...current, name: index === '' ? '' : system.terms[index] }));
            }}
          >
            <option value="">Select Term</option>
            {system.terms.map((name, index) => (
              <option key={name} value={index}>
                {name}
              </option>
            ))}
          </select>
        </div>
        {(['start', 'end'] as const).map((which) => (
          <div className={styles.row} key={which}>
            <span className={styles.label}>{which === 'start' ? 'Term Beginning' : 'Term Ending'}</span>
            <strong>{longDate(term[which])}</strong>
            <button
              type="button"
              className={stepStyles.secondary}
              aria-label={`Pick term ${which} date`}
              onClick={() => setCalendar(calendar === which ? null : which)}
            >
              Pick date
            </button>
            {calendar === which && (
              <div className={styles.calendar} role="group" aria-label={`Pick term ${which} date`}>
                <p>Pick term {which} date</p>
                <Calendar
                  activeDate={term[which] || undefined}
                  highlightedDates={term[which] ? [term[which]] : []}
                  useActiveDate
                  onClick={(date) => {
                    setTerm((current) => ({ ...current, [which]: date.toISOString() }));
                    setCalendar(null);
                  }}
                />
              </div>
            )}
          </div>
        ))}
      </div>
      <SaveButtons onSave={onSave} onSkip={onSkip} skipText="Skip — use default education system" />
      {picking && <SystemPicker chosen={system} onChoose={choose} onClose={() => setPicking(false)} />}
    </StepCard>
  );
}
