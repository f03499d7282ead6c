/** The teacher's profile card: photo, name, contact and teaching details, with the status chips. */
import { mdiAccountCircleOutline, mdiCamera } from '@mdi/js';
import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import type { ServerRecord } from '@/core/app/store/records';
import { formatStaffName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { Upload } from '@/core/ui/images/Upload';
import { fieldText as text } from '../settingsForms';
import { SettingRow } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { EditCard, TextRow } from './EditCard';
import { initials } from './personName';
import type { TeacherSectionProps } from './TeacherSections';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

export const departments = [
  'MATHEMATICS',
  'SCIENCES',
  'LANGUAGES',
  'SOCIAL_STUDIES',
  'ARTS',
  'PHYSICAL_EDUCATION',
  'TECHNOLOGY',
  'VOCATIONAL',
] as const;

const profileForm = (t: ServerRecord) => ({
  title: text(t.title),
  firstName: text(t.firstName),
  lastName: text(t.lastName),
  phone: text(t.phone),
  sex: text(t.sex),
  dob: text(t.dob).split('T')[0],
  image: text(t.image),
  specialization: text(t.specialization),
  department: text(t.department),
  qualification: text(t.qualification),
});

/** The profile's server input: empty optional fields are left out. */
export function profileInput(form: ReturnType<typeof profileForm>): Obj {
  const out: Obj = { title: form.title.trim(), firstName: form.firstName, lastName: form.lastName, phone: form.phone };
  for (const key of ['sex', 'dob', 'image', 'specialization', 'department', 'qualification'] as const)
    if (form[key]) out[key] = form[key];
  return out;
}

function Chip({ tone, children }: { tone: 'green' | 'amber' | 'teal' | 'purple' | 'red'; children: ReactNode }) {
  const cls = {
    green: styles.chipGreen,
    amber: styles.chipAmber,
    teal: styles.chipTeal,
    purple: styles.chipPurple,
    red: styles.chipRed,
  }[tone];
  return <span className={[styles.chip, cls].join(' ')}>{children}</span>;
}

export function StatusChip({ status }: { status: unknown }) {
  return status ? <Chip tone={status === 'APPROVED' ? 'green' : 'amber'}>{text(status)}</Chip> : <>—</>;
}

export function TeacherProfileSection({ teacher, busy, isOnline, saveTeacher }: TeacherSectionProps) {
  const [form, setForm] = useRecordForm(teacher, profileForm);
  const set = (patch: Partial<typeof form>) => setForm({ ...form, ...patch });
  const dob = form.dob ? new Date(`${form.dob}T00:00:00Z`) : null;
  return (
    <EditCard
      title="Profile"
      icon={mdiAccountCircleOutline}
      busy={busy}
      saveLabel="Save Profile"
      onSave={() => saveTeacher(profileInput(form), 'Profile updated')}
      onCancel={() => set({ image: text(teacher.image) })}
    >
      {(editing) => (
        <>
          <div className={styles.identity}>
            {form.image ? (
              <img className={styles.avatar} src={form.image} alt="" />
            ) : (
              <span className={styles.avatarPlaceholder}>{initials(form)}</span>
            )}
            {editing && (
              <button type="button" className={styles.iconButton} title="Change photo">
                <Icon path={mdiCamera} size={0.7} />
              </button>
            )}
            <div>
              <strong>{formatStaffName(form)}</strong>
              <small className={styles.muted}>{text(teacher.email)}</small>
            </div>
          </div>
          <div className={styles.buttons}>
            {teacher.status ? <StatusChip status={teacher.status} /> : null}
            {teacher.employmentType ? <Chip tone="purple">{titleCase(text(teacher.employmentType))}</Chip> : null}
            {teacher.classTeacher ? <Chip tone="teal">Class Teacher</Chip> : null}
            {teacher.departmentHead ? <Chip tone="purple">Dept. Head</Chip> : null}
          </div>
          {editing && (
            <Upload
              heading="Profile Photo"
              folder="teachers"
              allowUrl
              isOnline={isOnline}
              image={form.image || null}
              addHandler={(image) => set({ image })}
              cancelHandler={() => set({ image: text(teacher.image) })}
            />
          )}
          <TextRow
            label="Title"
            value={form.title}
            placeholder="Title"
            editing={editing}
            onChange={(title) => set({ title })}
          />
          <TextRow
            label="First name"
            value={form.firstName}
            view={form.firstName && titleCase(form.firstName)}
            placeholder="First name"
            editing={editing}
            onChange={(firstName) => set({ firstName })}
          />
          <TextRow
            label="Last name"
            value={form.lastName}
            view={form.lastName && titleCase(form.lastName)}
            placeholder="Last name"
            editing={editing}
            onChange={(lastName) => set({ lastName })}
          />
          <TextRow
            label="Phone"
            type="tel"
            value={form.phone}
            placeholder="+234 000 0000"
            editing={editing}
            onChange={(phone) => set({ phone })}
          />
          <SettingRow label="Sex" value={form.sex && titleCase(form.sex)} editing={editing}>
            <select
              className={styles.input}
              aria-label="Sex"
              value={form.sex}
              onChange={(e) => set({ sex: e.target.value })}
            >
              <option value="">Select</option>
              <option value="MALE">Male</option>
              <option value="FEMALE">Female</option>
            </select>
          </SettingRow>
          <SettingRow
            label="Date of birth"
            value={dob && !Number.isNaN(dob.getTime()) ? dob.toLocaleDateString('en-GB', { timeZone: 'UTC' }) : ''}
            editing={editing}
          >
            <input
              className={styles.input}
              type="date"
              aria-label="Date of birth"
              value={form.dob}
              onChange={(e) => set({ dob: e.target.value })}
            />
          </SettingRow>
          <SettingRow label="Department" value={form.department && titleCase(form.department)} editing={editing}>
            <select
              className={styles.input}
              aria-label="Department"
              value={form.department}
              onChange={(e) => set({ department: e.target.value })}
            >
              <option value="">Select department</option>
              {departments.map((d) => (
                <option key={d} value={d}>
                  {titleCase(d)}
                </option>
              ))}
            </select>
          </SettingRow>
          <TextRow
            label="Specialization"
            value={form.specialization}
            placeholder="e.g. Calculus, Literature"
            editing={editing}
            onChange={(specialization) => set({ specialization })}
          />
          <TextRow
            label="Qualification"
            value={form.qualification}
            placeholder="e.g. B.Ed Mathematics"
            editing={editing}
            onChange={(qualification) => set({ qualification })}
          />
        </>
      )}
    </EditCard>
  );
}
