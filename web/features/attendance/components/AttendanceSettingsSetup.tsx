import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput } from '@/core/ui/compact/kit';
import { isSetupFlagSet, SaveButtons, StepCard, stepStyles, useStepSave, type StepProps } from '@/features/signup';
import { ATTENDANCE_SETTINGS_UPDATE } from '../api/attendanceSettings';
import {
  attendanceSetupForm,
  numberField,
  type StaffAttendanceRules,
  type StudentAttendanceRules,
} from '../utils/attendanceSetupForm';
import { ClockField } from './ClockField';
import { SchoolLocationPicker } from './SchoolLocationPicker';

const PROGRESS_EVENT = 'attendance settings setup progress';

function Switch({ label, on, onChange }: { label: string; on: boolean; onChange: (on: boolean) => void }) {
  return (
    <label>
      <input type="checkbox" role="switch" checked={on} onChange={(event) => onChange(event.target.checked)} /> {label}{' '}
      <span>({on ? 'Enabled' : 'Disabled'})</span>
    </label>
  );
}

function RuleFields<T extends StudentAttendanceRules>({
  rules,
  closeLabel,
  onChange,
}: {
  rules: T;
  closeLabel: string;
  onChange: (patch: Partial<StudentAttendanceRules>) => void;
}) {
  return (
    <>
      <ClockField
        label="Mark late after"
        value={rules.markLateAfter}
        onChange={(v) => onChange({ markLateAfter: v })}
      />
      <ClockField
        label="Mark absent after"
        value={rules.markAbsentAfter}
        onChange={(v) => onChange({ markAbsentAfter: v })}
      />
      <ClockField label={closeLabel} value={rules.closeTime} onChange={(v) => onChange({ closeTime: v })} />
      <KitField label="Max absent days before action">
        <KitInput
          type="number"
          min={0}
          placeholder="10"
          value={rules.maxAbsentDays}
          onChange={(event) => onChange({ maxAbsentDays: numberField(event.target.value, 0) })}
        />
      </KitField>
    </>
  );
}

/** The optional fourth step of the set-up wizard: when students and staff count as late or absent, and the grounds. */
export function AttendanceSettingsSetup(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, PROGRESS_EVENT);
  const [save] = useMutation(ATTENDANCE_SETTINGS_UPDATE);
  const [form, setForm] = useState(() => attendanceSetupForm(school));
  const mark = (patch: Partial<StudentAttendanceRules>) =>
    setForm((f) => ({ ...f, markAttendanceSettings: { ...f.markAttendanceSettings, ...patch } }));
  const staff = (patch: Partial<StaffAttendanceRules>) =>
    setForm((f) => ({ ...f, staffAttendanceSettings: { ...f.staffAttendanceSettings, ...patch } }));

  const onSave = () =>
    void run(async () => {
      const { data } = await save({ variables: { input: { id: school.id, ...form } } });
      return data?.attendanceSettingsUpdate;
    });

  const staffRules = form.staffAttendanceSettings;
  return (
    <StepCard
      heading="Set Your Attendance Policies"
      saving={saving}
      progress={progress}
      checklist={[
        {
          text: "Set when staff and students are marked late or absent, and your school's closing time.",
          isValid: isSetupFlagSet(school, 'attendanceSettingsSet'),
        },
        { text: 'Enable geofenced staff sign-in if your school wants location-based attendance.' },
        { text: "Every setting here has a sensible default — skip if you're not ready to customize yet." },
      ]}
    >
      <div className={stepStyles.form}>
        <fieldset aria-label="Student Attendance">
          <legend>Student Attendance</legend>
          <RuleFields rules={form.markAttendanceSettings} closeLabel="School closing time" onChange={mark} />
        </fieldset>
        <fieldset aria-label="Staff Attendance">
          <legend>Staff Attendance</legend>
          <RuleFields rules={staffRules} closeLabel="School closing time" onChange={staff} />
          <Switch
            label="Enable staff attendance tracking"
            on={staffRules.enabled}
            onChange={(on) => staff({ enabled: on })}
          />
          {staffRules.enabled && (
            <Switch
              label="Require staff to be on-site to sign in (geofencing)"
              on={staffRules.geofencingEnabled}
              onChange={(on) => staff({ geofencingEnabled: on })}
            />
          )}
          {staffRules.enabled && staffRules.geofencingEnabled && (
            <>
              <KitField label="Sign-in radius (meters)">
                <KitInput
                  type="number"
                  min={0}
                  placeholder="100"
                  value={staffRules.radiusMeters}
                  onChange={(event) => staff({ radiusMeters: numberField(event.target.value, 0) })}
                />
              </KitField>
              <div role="group" aria-label="School location">
                <p>School location</p>
                <SchoolLocationPicker
                  value={form.location}
                  onChange={(location) => setForm((f) => ({ ...f, location }))}
                />
              </div>
            </>
          )}
        </fieldset>
      </div>
      <SaveButtons onSave={onSave} skipText="Skip — use default attendance policies" />
    </StepCard>
  );
}
