import { Fragment, type ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitField, KitInput, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { SEXES, type NewStaffBasics } from '../utils/newTeacher';
import { StaffTitleInput } from './StaffTitleInput';

/** Options of a select whose labels are the values title-cased. */
export const titleOptions = (values: readonly string[]) => values.map((v) => [v, titleCase(v)] as const);

/** A titled card of form fields. */
export function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={kitStyles.card} aria-label={title}>
      <h2 className={kitStyles.cardTitle}>{title}</h2>
      <div className={kitStyles.cards}>{children}</div>
    </section>
  );
}

type Part = 'address' | 'emergencyContact';

/** A new-staff form's field makers: a text box, a select and a line of the address or emergency contact. */
export function newStaffFields<Form extends NewStaffBasics>(
  form: Form,
  set: (key: keyof Form & string, value: string) => void,
  setPart: (part: Part, key: string, value: string) => void,
) {
  const text = (label: string, key: keyof Form & string, type = 'text', extra = {}) => (
    <KitField label={label}>
      <KitInput type={type} value={form[key] as string} onChange={(e) => set(key, e.target.value)} {...extra} />
    </KitField>
  );
  const select = (
    label: string,
    key: keyof Form & string,
    options: ReadonlyArray<readonly [string, string]>,
    placeholder?: string,
  ) => (
    <KitField label={label}>
      <KitSelect
        value={form[key] as string}
        placeholder={placeholder}
        options={options}
        onChange={(e) => set(key, e.target.value)}
      />
    </KitField>
  );
  const part = (label: string, which: Part, key: string) => (
    <KitField label={label}>
      <KitInput
        value={(form[which] as Record<string, string>)[key]}
        onChange={(e) => setPart(which, key, e.target.value)}
      />
    </KitField>
  );
  return { form, set, text, select, part };
}

type Fields = ReturnType<typeof newStaffFields<NewStaffBasics>>;

const ADDRESS_LINES = [
  ['Street', 'street'],
  ['City', 'city'],
  ['State', 'state'],
  ['Country', 'country'],
] as const;
const EMERGENCY_CONTACT_LINES = [
  ['Name', 'name'],
  ['Relationship', 'relationship'],
  ['Phone', 'phone'],
  ['Email', 'email'],
] as const;

/**
 * A new staff member's form sections: "Identity & contact" (title, names, e-mail, phone, date of birth,
 * sex), the kind's own sections, then "Address" and "Emergency contact".
 */
export function NewStaffSections({ fields, children }: { fields: Fields; children: ReactNode }) {
  const { form, set, text, select, part } = fields;
  return (
    <>
      <Section title="Identity & contact">
        <KitField label="Title">
          <StaffTitleInput value={form.title} onChange={(v) => set('title', v)} />
        </KitField>
        {text('First name *', 'firstName')}
        {text('Last name *', 'lastName')}
        {text('Email *', 'email', 'email')}
        {text('Phone', 'phone', 'tel')}
        {text('Date of birth', 'dob', 'date')}
        {select('Sex', 'sex', titleOptions(SEXES), 'Not specified')}
      </Section>
      {children}
      <Section title="Address">
        {ADDRESS_LINES.map(([label, key]) => (
          <Fragment key={key}>{part(label, 'address', key)}</Fragment>
        ))}
      </Section>
      <Section title="Emergency contact">
        {EMERGENCY_CONTACT_LINES.map(([label, key]) => (
          <Fragment key={key}>{part(label, 'emergencyContact', key)}</Fragment>
        ))}
      </Section>
    </>
  );
}

/** The employment fields after the kind's own: the date, qualification, years of experience and salary. */
export function StaffEmploymentRecord({ fields }: { fields: Fields }) {
  const { text } = fields;
  return (
    <>
      {text('Employment date', 'employmentDate', 'date')}
      {text('Qualification', 'qualification')}
      {text('Experience (years)', 'experienceYears', 'number', { min: 0 })}
      {text('Salary', 'salary', 'number', { min: 0 })}
    </>
  );
}
