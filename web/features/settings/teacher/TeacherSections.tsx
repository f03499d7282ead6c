/** The sections of the teacher's own record: profile, personal info, emergency contact and bank details. */
import {
  mdiAccountCircleOutline,
  mdiCamera,
  mdiContentSave,
  mdiMapMarkerOutline,
  mdiPhone,
  mdiShieldAccount,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type ReactNode } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { titleCase } from '@/core/format/textCase';
import { Upload } from '@/core/ui/images/Upload';
import type { ServerRecord } from '@/core/app/store/records';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import { formatStaffName } from '@/core/format/personName';
import { initials } from './personName';
import { maskedAccountNumber } from './teacherDocuments';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;
const text = (v: unknown) => (typeof v === 'string' ? v : v == null ? '' : String(v));
const sub = (record: ServerRecord, key: string): Obj => (record[key] as Obj | undefined) ?? {};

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

export interface TeacherSectionProps {
  teacher: ServerRecord;
  busy: boolean;
  isOnline: boolean;
  saveTeacher: (fields: Obj, successMessage: string) => Promise<boolean>;
}

/** An edit-mode card: "Edit" opens the inputs, "Save" saves, "Cancel" closes them. */
function EditCard(props: {
  title: string;
  icon: string;
  busy: boolean;
  saveLabel?: string;
  onSave: () => Promise<boolean>;
  onCancel?: () => void;
  children: (editing: boolean) => ReactNode;
}) {
  const [editing, setEditing] = useState(false);
  const save = async () => {
    if (await props.onSave()) setEditing(false);
  };
  return (
    <SettingsSection
      title={props.title}
      icon={props.icon}
      action={editing ? 'Save' : 'Edit'}
      onAction={editing ? () => void save() : () => setEditing(true)}
      actionDisabled={props.busy}
    >
      {props.children(editing)}
      {editing && (
        <div className={styles.footer}>
          <Button onClick={() => void save()} disabled={props.busy}>
            <Icon path={mdiContentSave} size={0.7} /> {props.saveLabel ?? 'Save'}
          </Button>
          <Button
            className={styles.secondary}
            onClick={() => {
              props.onCancel?.();
              setEditing(false);
            }}
          >
            Cancel
          </Button>
        </div>
      )}
    </SettingsSection>
  );
}

function TextRow({
  label,
  value,
  placeholder,
  editing,
  type = 'text',
  onChange,
  view,
}: {
  label: string;
  value: string;
  placeholder: string;
  editing: boolean;
  type?: string;
  onChange: (v: string) => void;
  view?: string;
}) {
  return (
    <SettingRow label={label} value={view ?? value} editing={editing}>
      <input
        className={styles.input}
        type={type}
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
    </SettingRow>
  );
}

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

export function PersonalInfoSection({ teacher, busy, saveTeacher }: TeacherSectionProps) {
  const [form, setForm] = useRecordForm(teacher, (t) => ({
    street: text(sub(t, 'address').street),
    city: text(sub(t, 'address').city),
    state: text(sub(t, 'address').state),
  }));
  return (
    <EditCard
      title="Personal Info"
      icon={mdiMapMarkerOutline}
      busy={busy}
      onSave={() => saveTeacher({ address: { ...form } }, 'Personal information updated')}
    >
      {(editing) => (
        <>
          <TextRow
            label="Street"
            value={form.street}
            view={form.street && titleCase(form.street)}
            placeholder="Street address"
            editing={editing}
            onChange={(street) => setForm({ ...form, street })}
          />
          <TextRow
            label="City"
            value={form.city}
            view={form.city && titleCase(form.city)}
            placeholder="City"
            editing={editing}
            onChange={(city) => setForm({ ...form, city })}
          />
          <TextRow
            label="State"
            value={form.state}
            view={form.state && titleCase(form.state)}
            placeholder="State"
            editing={editing}
            onChange={(state) => setForm({ ...form, state })}
          />
        </>
      )}
    </EditCard>
  );
}

const EMERGENCY = [
  ['name', 'Name', 'Full name', 'text'],
  ['phone', 'Phone', 'Phone number', 'tel'],
  ['relationship', 'Relationship', 'e.g. Spouse, Parent', 'text'],
  ['email', 'Email', 'Email address', 'email'],
  ['address', 'Address', 'Home address', 'text'],
] as const;

export function EmergencyContactSection({ teacher, busy, saveTeacher }: TeacherSectionProps) {
  const [form, setForm] = useRecordForm(
    teacher,
    (t) =>
      Object.fromEntries(EMERGENCY.map(([k]) => [k, text(sub(t, 'emergencyContact')[k])])) as Record<
        (typeof EMERGENCY)[number][0],
        string
      >,
  );
  return (
    <EditCard
      title="Emergency Contact"
      icon={mdiPhone}
      busy={busy}
      onSave={() => saveTeacher({ emergencyContact: { ...form } }, 'Emergency contact updated')}
    >
      {(editing) =>
        EMERGENCY.map(([key, label, placeholder, type]) => (
          <TextRow
            key={key}
            label={label}
            type={type}
            value={form[key]}
            placeholder={placeholder}
            editing={editing}
            onChange={(v) => setForm({ ...form, [key]: v })}
          />
        ))
      }
    </EditCard>
  );
}

export function BankDetailsSection({ teacher, busy, saveTeacher }: TeacherSectionProps) {
  const [form, setForm] = useRecordForm(teacher, (t) => ({
    accountName: text(sub(t, 'bankDetails').accountName),
    accountNumber: text(sub(t, 'bankDetails').accountNumber),
    bankName: text(sub(t, 'bankDetails').bankName),
  }));
  return (
    <EditCard
      title="Bank Details"
      icon={mdiShieldAccount}
      busy={busy}
      onSave={() => saveTeacher({ bankDetails: { ...form } }, 'Bank details updated')}
    >
      {(editing) => (
        <>
          <Info text="Bank details are stored securely and used for payroll only. This information is not shared with anyone outside of administration." />
          <TextRow
            label="Account name"
            value={form.accountName}
            placeholder="Account name"
            editing={editing}
            onChange={(accountName) => setForm({ ...form, accountName })}
          />
          <TextRow
            label="Account number"
            value={form.accountNumber}
            view={maskedAccountNumber(form.accountNumber)}
            placeholder="Account number"
            editing={editing}
            onChange={(accountNumber) => setForm({ ...form, accountNumber })}
          />
          <TextRow
            label="Bank name"
            value={form.bankName}
            placeholder="Bank name"
            editing={editing}
            onChange={(bankName) => setForm({ ...form, bankName })}
          />
        </>
      )}
    </EditCard>
  );
}
