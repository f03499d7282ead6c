/** The sections of the teacher's own record besides the profile: personal info, emergency contact and bank details. */
import { mdiMapMarkerOutline, mdiPhone, mdiShieldAccount } from '@mdi/js';
import { Info } from '@/core/ui/kit/Info';
import { titleCase } from '@/core/format/textCase';
import type { ServerRecord } from '@/core/app/store/records';
import { fieldText as text } from '../settingsForms';
import { useRecordForm } from '../useRecordForm';
import { EditCard, TextRow } from './EditCard';
import { maskedAccountNumber } from './teacherDocuments';

type Obj = Record<string, unknown>;
const sub = (record: ServerRecord, key: string): Obj => (record[key] as Obj | undefined) ?? {};

export interface TeacherSectionProps {
  teacher: ServerRecord;
  busy: boolean;
  isOnline: boolean;
  saveTeacher: (fields: Obj, successMessage: string) => Promise<boolean>;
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
