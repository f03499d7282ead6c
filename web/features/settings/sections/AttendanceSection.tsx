import { ATTENDANCE_SETTINGS_SAVE } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { locationForm, markAttendanceForm, staffAttendanceForm, type SchoolLocation } from '../settingsForms';
import { SettingRow, ToggleRow } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { NumberRow, SavingSection } from './SavingSection';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

/** Draws the school location picker when the attendance subsystem provides one. */
export type LocationPicker = (props: {
  value: SchoolLocation | null;
  onChange: (v: SchoolLocation) => void;
}) => JSX.Element;

function TimeRow({
  label,
  value,
  placeholder,
  onChange,
}: {
  label: string;
  value: unknown;
  placeholder: string;
  onChange: (v: string) => void;
}) {
  return (
    <SettingRow label={label} editing>
      <input
        className={styles.input}
        aria-label={label}
        placeholder={placeholder}
        value={String(value ?? '')}
        onChange={(e) => onChange(e.target.value)}
      />
    </SettingRow>
  );
}

export function AttendanceSettingsSection({ LocationPicker }: { LocationPicker?: LocationPicker }) {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, (s) => ({
    mark: markAttendanceForm(s),
    staff: staffAttendanceForm(s),
    location: locationForm(s),
  }));
  const mark = (patch: Obj) => setForm({ ...form, mark: { ...form.mark, ...patch } });
  const staff = (patch: Obj) => setForm({ ...form, staff: { ...form.staff, ...patch } });
  return (
    <SavingSection
      id="attendance"
      request={() => ({
        mutation: ATTENDANCE_SETTINGS_SAVE,
        input: { markAttendanceSettings: form.mark, staffAttendanceSettings: form.staff, location: form.location },
        rootField: 'attendanceSettingsUpdate',
        localRecord: {
          markAttendanceSettings: form.mark,
          staffAttendanceSettings: form.staff,
          location: form.location,
        },
        successMessage: 'Attendance settings saved',
      })}
    >
      <h3 className={styles.subHeading}>Student Attendance</h3>
      <TimeRow
        label="Mark late after"
        placeholder="8:00 AM"
        value={form.mark.markLateAfter}
        onChange={(v) => mark({ markLateAfter: v })}
      />
      <TimeRow
        label="Mark absent after"
        placeholder="10:00 AM"
        value={form.mark.markAbsentAfter}
        onChange={(v) => mark({ markAbsentAfter: v })}
      />
      <TimeRow
        label="School close time"
        placeholder="3:00 PM"
        value={form.mark.closeTime}
        onChange={(v) => mark({ closeTime: v })}
      />
      <NumberRow
        label="Max absent days"
        min={0}
        value={form.mark.maxAbsentDays}
        onChange={(n) => mark({ maxAbsentDays: n })}
      />
      <NumberRow
        label="Flag after days absent in a row"
        min={0}
        max={30}
        clamp={[0, 30]}
        value={form.mark.consecutiveAbsenceAlertDays}
        onChange={(n) => mark({ consecutiveAbsenceAlertDays: n })}
      />

      <h3 className={styles.subHeading}>Weekend Attendance</h3>
      <p className={styles.muted}>
        Attendance is not taken on Saturdays, Sundays or holidays. Turn a day on if the school opens then: it can be
        marked, and anyone not marked is recorded absent like on any other school day.
      </p>
      <ToggleRow
        label="Students attend on Saturdays"
        checked={form.mark.saturdayAttendance}
        onChange={(v) => mark({ saturdayAttendance: v })}
      />
      <ToggleRow
        label="Students attend on Sundays"
        checked={form.mark.sundayAttendance}
        onChange={(v) => mark({ sundayAttendance: v })}
      />
      <ToggleRow
        label="Staff work on Saturdays"
        checked={form.staff.saturdayAttendance}
        onChange={(v) => staff({ saturdayAttendance: v })}
      />
      <ToggleRow
        label="Staff work on Sundays"
        checked={form.staff.sundayAttendance}
        onChange={(v) => staff({ sundayAttendance: v })}
      />

      <h3 className={styles.subHeading}>Gate Scanning &amp; Parent Alerts</h3>
      <p className={styles.muted}>
        A gate officer scans each student's ID card in the staff app. Absence texts go out once a day, at the "Mark
        absent after" time, to the parents of students not marked present by then. Set "Flag after days absent in a row"
        to 0 to turn the flag off.
      </p>
      <ToggleRow
        label="Allow ID cards to be scanned at the gate"
        checked={form.mark.gateEnabled}
        onChange={(v) => mark({ gateEnabled: v })}
      />
      <ToggleRow
        label="Tell parents in the app when their child enters school"
        checked={form.mark.notifyGateEntry}
        onChange={(v) => mark({ notifyGateEntry: v })}
      />
      <ToggleRow
        label="Tell parents in the app when their child leaves school"
        checked={form.mark.notifyGateExit}
        onChange={(v) => mark({ notifyGateExit: v })}
      />
      <ToggleRow
        label="Text parents when their child is absent"
        checked={form.mark.smsOnAbsence}
        onChange={(v) => mark({ smsOnAbsence: v })}
      />
      <ToggleRow
        label="Text parents if the child arrives after the absence text"
        checked={form.mark.smsOnArrivalAfterAbsence}
        onChange={(v) => mark({ smsOnArrivalAfterAbsence: v })}
      />

      <h3 className={styles.subHeading}>Staff Attendance</h3>
      <ToggleRow
        label="Enable staff attendance tracking"
        checked={form.staff.enabled}
        onChange={(v) => staff({ enabled: v })}
      />
      <ToggleRow
        label="Geofencing"
        sub="Only allow staff sign-in within the radius below"
        checked={form.staff.geofencingEnabled}
        onChange={(v) => staff({ geofencingEnabled: v })}
      />
      <ToggleRow
        label="Sign staff in and out with their ID card at the gate"
        sub="A gate officer scans the staff ID card in the staff app: the first scan of the day signs in, the next signs out. Print the cards in Staff Management → ID Cards. Staff can still sign in on their own phone."
        checked={form.staff.gateCardScanning}
        onChange={(v) => staff({ gateCardScanning: v })}
      />
      <NumberRow
        label="Geofence radius (meters)"
        min={10}
        value={form.staff.radiusMeters}
        onChange={(n) => staff({ radiusMeters: n })}
      />
      {/* Hiding the picker keeps the location chosen: it is still saved. */}
      {form.staff.geofencingEnabled && (
        <SettingRow label="School location" editing hint="Required for geofenced sign-in to work">
          {LocationPicker ? (
            <LocationPicker value={form.location} onChange={(location) => setForm({ ...form, location })} />
          ) : (
            <span className={styles.muted}>Not available in this build.</span>
          )}
        </SettingRow>
      )}
      <TimeRow
        label="Mark late after"
        placeholder="7:40 AM"
        value={form.staff.markLateAfter}
        onChange={(v) => staff({ markLateAfter: v })}
      />
      <TimeRow
        label="Mark absent after"
        placeholder="10:00 AM"
        value={form.staff.markAbsentAfter}
        onChange={(v) => staff({ markAbsentAfter: v })}
      />
      <TimeRow
        label="Close time"
        placeholder="3:00 PM"
        value={form.staff.closeTime}
        onChange={(v) => staff({ closeTime: v })}
      />
      <NumberRow
        label="Max absent days"
        min={0}
        value={form.staff.maxAbsentDays}
        onChange={(n) => staff({ maxAbsentDays: n })}
      />
    </SavingSection>
  );
}
