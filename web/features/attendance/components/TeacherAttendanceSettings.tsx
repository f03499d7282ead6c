import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import {
  GET_TEACHER_ATTENDANCE_SETTINGS,
  ROTATE_CLASSROOM_QR_CODES,
  UPDATE_TEACHER_ATTENDANCE_SETTINGS,
  type TeacherAttendanceSettingsAnswer,
} from '../api/attendanceSettings';
import {
  DEFAULT_TIMEZONE,
  hasSchoolLocation,
  offersRepConfirmation,
  offersRequireChoice,
  platformTimeZones,
  policyForm,
  proofAvailable,
  proofExplanation,
  TEACHER_CHECKIN_PROOFS,
  timeZoneOptions,
  toggleMethod,
  type TeacherAttendancePolicy,
} from '../utils/teacherPolicy';
import styles from './CheckInPanels.module.css';

interface Form {
  timezone: string;
  policy: TeacherAttendancePolicy;
}

const formOf = (answer: TeacherAttendanceSettingsAnswer | null | undefined): Form => ({
  timezone: answer?.timezone || DEFAULT_TIMEZONE,
  policy: policyForm(answer?.teacherAttendancePolicy),
});

type Outcome = { tone: 'ok' | 'bad'; text: string } | null;

/** The settings section "Teacher attendance": the school's time zone and what a lesson check-in must prove. */
export function TeacherAttendanceSettings() {
  const client = useApolloClient();
  const schoolId = useAppSelector((state) => (state.school.school.id as string | undefined) ?? '');
  const [answer, setAnswer] = useState<TeacherAttendanceSettingsAnswer | null>(null);
  const [form, setForm] = useState<Form | null>(null);
  const [loadError, setLoadError] = useState('');
  const [saving, setSaving] = useState(false);
  const [rotating, setRotating] = useState(false);
  const [outcome, setOutcome] = useState<Outcome>(null);
  const zones = useMemo(() => timeZoneOptions(form?.timezone, platformTimeZones()), [form?.timezone]);

  const read = useCallback(async () => {
    const result = await client.query({
      query: GET_TEACHER_ATTENDANCE_SETTINGS,
      variables: { id: schoolId },
      fetchPolicy: 'no-cache',
    });
    return result.data.school;
  }, [client, schoolId]);

  useEffect(() => {
    let live = true;
    if (!schoolId) return undefined;
    read().then(
      (school) => {
        if (!live) return;
        setAnswer(school);
        setForm(formOf(school));
      },
      (failure: unknown) => live && setLoadError(errorText(failure, 'load failed')),
    );
    return () => {
      live = false;
    };
  }, [read, schoolId]);

  if (!form) {
    return (
      <section className={styles.panel} aria-label="Teacher attendance">
        <h3>Teacher attendance</h3>
        <p>{loadError ? "Couldn't load these settings. Check your connection." : 'Loading…'}</p>
      </section>
    );
  }

  const { policy } = form;
  const located = hasSchoolLocation(answer?.location);
  const busy = saving;
  const setPolicy = (patch: Partial<TeacherAttendancePolicy>) => setForm({ ...form, policy: { ...policy, ...patch } });

  const save = async () => {
    setSaving(true);
    setOutcome(null);
    try {
      await client.mutate({
        mutation: UPDATE_TEACHER_ATTENDANCE_SETTINGS,
        variables: {
          input: {
            id: schoolId,
            timezone: form.timezone,
            teacherAttendancePolicy: {
              ...policy,
              graceMinutes: Number(policy.graceMinutes),
              checkInOpensMinutesBefore: Number(policy.checkInOpensMinutesBefore),
            },
          },
        },
        fetchPolicy: 'no-cache',
      });
      const school = await read();
      setAnswer(school);
      setForm(formOf(school));
      setOutcome({ tone: 'ok', text: 'Teacher attendance settings saved.' });
    } catch (failure) {
      setOutcome({ tone: 'bad', text: errorText(failure, "Couldn't save the settings.") });
    } finally {
      setSaving(false);
    }
  };

  const rotate = async () => {
    const yes = await confirmDialog(
      "Replace every classroom's printed code? The old printouts stop working at once, so print and put up the new ones.",
      { confirmLabel: 'Replace the codes' },
    );
    if (!yes) return;
    setRotating(true);
    setOutcome(null);
    try {
      await client.mutate({ mutation: ROTATE_CLASSROOM_QR_CODES, fetchPolicy: 'no-cache' });
      setOutcome({ tone: 'ok', text: 'Classroom codes replaced. Print the new ones from each class page.' });
    } catch (failure) {
      setOutcome({ tone: 'bad', text: errorText(failure, "Couldn't replace the codes.") });
    } finally {
      setRotating(false);
    }
  };

  return (
    <section className={styles.panel} aria-label="Teacher attendance">
      <h3>Teacher attendance</h3>
      <p className={kitStyles.hint}>
        When a timetable is approved, each lesson goes on its teacher's schedule. Teachers get a reminder before each
        lesson and check in from the staff app. A lesson with no check-in by the end of the grace period is marked
        missed, and you're told.
      </p>
      <KitField label="School time zone" hint="Lesson and duty times are read in this time zone.">
        <KitSelect
          value={form.timezone}
          disabled={busy}
          options={zones.map((zone) => [zone, zone] as const)}
          onChange={(event) => setForm({ ...form, timezone: event.target.value })}
        />
      </KitField>
      <fieldset aria-label="What must a teacher prove to check in?" disabled={busy}>
        <legend>What must a teacher prove to check in?</legend>
        {TEACHER_CHECKIN_PROOFS.map((proof) => (
          <label key={proof.key} className={styles.proof}>
            <input
              type="checkbox"
              checked={policy.methods.includes(proof.key)}
              disabled={!proofAvailable(proof.key, located)}
              onChange={(event) =>
                setPolicy({ methods: toggleMethod(policy.methods, proof.key, event.target.checked) })
              }
            />{' '}
            <strong>{proof.label}</strong>
            <span className={kitStyles.hint}>{proofExplanation(proof.key, located)}</span>
          </label>
        ))}
      </fieldset>
      {offersRequireChoice(policy.methods) && (
        <KitField label="Of the proofs the teacher gives">
          <KitSelect
            value={policy.require}
            disabled={busy}
            options={[
              ['ALL', 'All of them are needed (strongest)'],
              ['ANY', 'Any one is enough'],
            ]}
            onChange={(event) => setPolicy({ require: event.target.value === 'ANY' ? 'ANY' : 'ALL' })}
          />
        </KitField>
      )}
      {offersRepConfirmation(policy.methods) && (
        <label>
          <input
            type="checkbox"
            checked={policy.requireRepConfirmation}
            disabled={busy}
            onChange={(event) => setPolicy({ requireRepConfirmation: event.target.checked })}
          />{' '}
          Show a check-in as unconfirmed until a class rep confirms it
        </label>
      )}
      {policy.methods.length === 0 && (
        <p className={kitStyles.hint}>
          Nothing selected: teachers can check in with one tap during the lesson, and you'll see those check-ins as
          self-reported.
        </p>
      )}
      <div className={styles.row}>
        <KitField label="Grace period (minutes)" hint="After a lesson starts, before it's marked missed.">
          <KitInput
            type="number"
            min={0}
            max={60}
            disabled={busy}
            value={policy.graceMinutes}
            onChange={(event) => setPolicy({ graceMinutes: event.target.valueAsNumber })}
          />
        </KitField>
        <KitField label="Check-in opens (minutes before)">
          <KitInput
            type="number"
            min={0}
            max={30}
            disabled={busy}
            value={policy.checkInOpensMinutesBefore}
            onChange={(event) => setPolicy({ checkInOpensMinutesBefore: event.target.valueAsNumber })}
          />
        </KitField>
      </div>
      <div className={styles.row}>
        <KitButton onClick={() => void save()} disabled={busy}>
          {saving ? 'Saving…' : 'Save teacher attendance settings'}
        </KitButton>
        <KitButton kind="ghost" onClick={() => void rotate()} disabled={rotating}>
          Replace all printed classroom codes
        </KitButton>
      </div>
      {outcome && (
        <p
          role={outcome.tone === 'bad' ? 'alert' : 'status'}
          className={outcome.tone === 'bad' ? kitStyles.error : undefined}
        >
          {outcome.text}
        </p>
      )}
      <p className={kitStyles.hint}>
        No check-in method can't be beaten on its own. The strongest set-up combines the phone check with an independent
        one: a class rep or a classroom screen. A teacher who checks in and then leaves early is only caught by the
        class rep.
      </p>
    </section>
  );
}
