import { useState, type Dispatch, type FormEvent, type SetStateAction } from 'react';
import { titleCase } from '@/core/format/textCase';
import { Upload } from '@/core/ui/images/Upload';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { Input } from '@/core/ui/kit/Input';
import { InputContainer } from '@/core/ui/kit/InputContainer';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import type { StudentFormLists } from '../hooks/useStudentFormLists';
import {
  BLOOD_GROUPS,
  GENOTYPES,
  INCOMPLETE_MESSAGES,
  studentFormProblems,
  type StudentFormMode,
  type StudentFormValues,
} from '../utils/studentForm';
import { ClassOrExamChoice } from './ClassOrExamChoice';
import { GuardianForm } from './GuardianForm';
import { GuardianList } from './GuardianList';
import { HouseField } from './HouseField';
import { RadioInput } from './RadioInput';
import { FieldNote, ProblemSummary } from './StudentFormProblems';
import { SelectedSubjects } from './SelectedSubjects';
import { SubjectPicker } from './SubjectPicker';
import styles from './StudentForm.module.css';

export interface StudentFormProps {
  mode: StudentFormMode;
  lists: StudentFormLists;
  values: StudentFormValues;
  setValues: Dispatch<SetStateAction<StudentFormValues>>;
  /** Cleared by the edit form when a record fills it. */
  touched: boolean;
  setTouched: (touched: boolean) => void;
  isOnline: boolean;
  /** Called with complete values only; the submit button waits for it. */
  onSave: (values: StudentFormValues) => Promise<unknown>;
}

type TextField = {
  [K in keyof StudentFormValues]: StudentFormValues[K] extends string ? K : never;
}[keyof StudentFormValues];

const DEPARTMENTS: ReadonlyArray<[string, string]> = [
  ['art', 'Art'],
  ['commercial', 'Commercial'],
  ['science', 'Science'],
  ['', 'None'],
];

const OFFLINE_TEXT: Readonly<Record<StudentFormMode, string>> = {
  register: "You're offline — the student will be saved locally and synced when you're back online.",
  edit: "You're offline — changes will be saved locally and synced when you're back online.",
};

/**
 * The student form of both the registration and the edit page; saving is the page's. A refused
 * save marks each field beside it and names them all above the button, until they are right.
 */
export function StudentForm({
  mode,
  lists,
  values,
  setValues,
  touched,
  setTouched,
  isOnline,
  onSave,
}: StudentFormProps) {
  const notify = useNotify();
  const [busy, setBusy] = useState(false);
  const [fieldsTouched, setFieldsTouched] = useState<ReadonlySet<string>>(new Set());
  const [dobFocused, setDobFocused] = useState(false);
  const [showSubjects, setShowSubjects] = useState(false);
  const [showGuardian, setShowGuardian] = useState(false);
  const external = mode === 'register' && values.isExternalCandidate;
  const set = <K extends keyof StudentFormValues>(key: K, value: StudentFormValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));
  const problems = studentFormProblems(values, mode);
  const problemOf = (field: keyof StudentFormValues) => problems.find((p) => p.field === field);
  // Fields without a text of their own are marked once a save was tried.
  const noteOf = (field: keyof StudentFormValues) => touched && <FieldNote problem={problemOf(field)} />;

  const text = (key: TextField, label: string, invalid: string, options: { min?: number; len?: number } = {}) => (
    <Input
      key={key}
      value={values[key]}
      setValue={(value) => set(key, String(value))}
      type="text"
      min={options.min}
      len={options.len ?? 100}
      useValue
      placeholderIfValid={label}
      placeholderIfInvalid={invalid}
      IsTouched={touched || fieldsTouched.has(key)}
      setIsTouched={(on) => on && setFieldsTouched((s) => new Set(s).add(key))}
      problem={problemOf(key)?.need ?? null}
    />
  );

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched(true);
    const [first] = problems;
    if (first) {
      notify('error', INCOMPLETE_MESSAGES[first.group]);
      return;
    }
    setBusy(true);
    void onSave(values).finally(() => setBusy(false));
  };

  const chosenSubjects = lists.subjects.filter((s) => values.subjects.includes(s.id));
  const saving = mode === 'register' ? 'Registering student…' : 'Updating student…';
  const idle = mode === 'register' ? 'Register student' : 'Update student';

  // The dialogs sit beside the form, not in it: the guardian sub-form is a form of its own.
  return (
    <>
      <form className={[styles.page, styles.form].join(' ')} onSubmit={submit} noValidate>
        {!isOnline && <Info text={OFFLINE_TEXT[mode]} />}

        <section className={styles.group} aria-labelledby="student-basic">
          <h2 id="student-basic">Basic info</h2>
          <div className={styles.fields}>
            {text('firstName', 'First Name', 'Enter a valid name', { len: 50 })}
            {text('lastName', 'Last Name', 'Enter a valid name', { len: 50 })}
            {text('nationality', 'Nationality', 'Enter a valid nationality', { len: 50 })}
            {text('soo', 'State of origin', 'Enter a valid state of origin', { len: 50 })}
            <Input
              value={values.dob}
              setValue={(value) => set('dob', String(value))}
              type={dobFocused ? 'date' : 'text'}
              min={dobFocused ? undefined : 1}
              placeholderIfValid="Date of Birth"
              placeholderIfInvalid="Enter a valid Date of Birth"
              IsTouched={touched || fieldsTouched.has('dob')}
              setIsTouched={(on) => on && setFieldsTouched((s) => new Set(s).add('dob'))}
              problem={problemOf('dob')?.need ?? null}
              onFocus={() => setDobFocused(true)}
              onBlur={() => setDobFocused(false)}
            />
            {text('religion', 'Religion', 'Enter a valid religion', { len: 50 })}
            {text('preferredLanguage', 'Preferred language', 'Enter a valid language', { len: 50 })}
            {text('hobbies', 'Hobbies (Separate hobbies using comma)', 'Enter a valid hobby', { len: 200 })}
          </div>
          <fieldset className={styles.choices}>
            <legend>Sex</legend>
            {(['MALE', 'FEMALE'] as const).map((sex) => (
              <RadioInput
                key={sex}
                name="sex"
                id={`sex-${sex}`}
                value={sex}
                label={sex}
                checked={values.sex === sex}
                onChange={() => set('sex', sex)}
              />
            ))}
            {noteOf('sex')}
          </fieldset>
        </section>

        <section className={styles.group} aria-labelledby="student-passport">
          <h2 id="student-passport">Passport</h2>
          <Upload
            folder="students"
            isOnline={isOnline}
            isTouched={touched}
            image={values.image || null}
            uploadPlaceholder="Click here to upload an Image. (Must be less than 2mb)"
            addHandler={(image) => set('image', image)}
            cancelHandler={() => set('image', '')}
          />
          {noteOf('image')}
        </section>

        <section className={styles.group} aria-labelledby="student-contact">
          <h2 id="student-contact">Contact info</h2>
          <div className={styles.fields}>
            {!external && text('street', 'Street', 'Enter a valid street', { min: 5, len: 100 })}
            {!external && text('city', 'City', 'Enter a valid city', { len: 50 })}
            {!external && text('state', 'State', 'Enter a valid state', { len: 50 })}
            <Input
              value={values.email}
              setValue={(value) => set('email', String(value))}
              type="text"
              min={0}
              len={100}
              placeholderIfValid="Email"
            />
            <Input
              value={values.phone}
              setValue={(value) => set('phone', String(value))}
              type="text"
              min={0}
              len={20}
              useValue
              placeholderIfValid="Phone number"
            />
          </div>
        </section>

        <section className={styles.group} aria-labelledby="student-academic">
          <h2 id="student-academic">Academic info</h2>
          <div className={styles.fields}>
            {text('studentId', 'Student Id', 'Enter a valid Id', { min: 4, len: 30 })}
          </div>
          {mode === 'register' && (
            <CheckBox
              id="external-candidate"
              label="External / exam-only candidate (not enrolled in a class)"
              checked={values.isExternalCandidate}
              setChecked={(on) => set('isExternalCandidate', on)}
            />
          )}
          <div className={styles.fields}>
            <ClassOrExamChoice
              external={external}
              lists={lists}
              values={values}
              setValues={setValues}
              note={noteOf('sectionId')}
            />
            <select
              aria-label="Extracurriculars"
              value={values.extracurricular}
              onChange={(e) => set('extracurricular', e.target.value)}
            >
              <option value="">Extracurriculars</option>
              {lists.extracurriculars
                .filter((club) => club.isActive || club.id === values.extracurricular)
                .map((club) => (
                  <option key={club.id} value={club.id}>
                    {titleCase(club.name)}
                  </option>
                ))}
            </select>
            <HouseField
              schoolId={lists.schoolId}
              isOnline={isOnline}
              value={values.house}
              setValue={(house) => set('house', house)}
            />
          </div>
          <CheckBox
            id="transport-system"
            label="Use transport system"
            checked={values.transportationSystem}
            setChecked={(on) => set('transportationSystem', on)}
          />
          <fieldset className={styles.choices}>
            <legend>Department</legend>
            {DEPARTMENTS.map(([value, label]) => (
              <RadioInput
                key={label}
                name="department"
                id={`department-${label}`}
                value={value}
                label={label}
                checked={values.department === value}
                onChange={() => set('department', value)}
              />
            ))}
          </fieldset>
          {!external && (
            <SelectedSubjects
              subjects={chosenSubjects}
              chosenCount={values.subjects.length}
              problem={touched ? problemOf('subjects') : undefined}
              onEdit={() => setShowSubjects(true)}
            />
          )}
        </section>

        {!external && (
          <section className={styles.group} aria-labelledby="student-health">
            <h2 id="student-health">Health info</h2>
            <div className={styles.fields}>
              <select
                aria-label="Blood type"
                value={values.bloodType}
                onChange={(e) => set('bloodType', e.target.value)}
              >
                <option value="">Select</option>
                {BLOOD_GROUPS.map((g) => (
                  <option key={g} value={g}>
                    {g}
                  </option>
                ))}
              </select>
              {noteOf('bloodType')}
              <select aria-label="Genotype" value={values.genotype} onChange={(e) => set('genotype', e.target.value)}>
                <option value="">Select</option>
                {GENOTYPES.map((g) => (
                  <option key={g} value={g}>
                    {g}
                  </option>
                ))}
              </select>
              {noteOf('genotype')}
              {text('allergies', 'Allergies (Separate allergies using comma)', 'Enter valid allergies', {
                min: 4,
                len: 200,
              })}
              {text('medicalConditions', 'Medical conditions (Seperated by comma)', 'Enter valid medical conditions', {
                min: 4,
                len: 200,
              })}
              <Input
                value={values.emergencyContact}
                setValue={(value) => set('emergencyContact', String(value))}
                type="telephone"
                len={20}
                useValue
                placeholderIfValid="Emergency contact"
                placeholderIfInvalid="Enter a valid phone number"
                IsTouched={touched || fieldsTouched.has('emergencyContact')}
                setIsTouched={(on) => on && setFieldsTouched((s) => new Set(s).add('emergencyContact'))}
                problem={problemOf('emergencyContact')?.need ?? null}
              />
            </div>
          </section>
        )}

        {!external && (
          <section className={styles.group} aria-labelledby="student-guardians">
            <h2 id="student-guardians">Guardians</h2>
            <GuardianList
              guardians={values.guardians}
              onRemove={(index) =>
                set(
                  'guardians',
                  values.guardians.filter((_, i) => i !== index),
                )
              }
            />
            <Button onClick={() => setShowGuardian(true)}>Add</Button>
            {noteOf('guardians')}
          </section>
        )}

        {touched && problems.length > 0 && <ProblemSummary problems={problems} />}
        <Button type="submit" className={styles.submit} disabled={busy}>
          {busy ? saving : idle}
        </Button>
      </form>

      {showSubjects && (
        <SubjectPicker
          subjects={lists.subjects}
          chosen={values.subjects}
          setChosen={(ids) => set('subjects', ids)}
          onClose={() => setShowSubjects(false)}
        />
      )}
      <InputContainer showInput={showGuardian}>
        <GuardianForm
          addGuardian={(guardian) => setValues((v) => ({ ...v, guardians: [...v.guardians, guardian] }))}
          cancelHandler={() => setShowGuardian(false)}
        />
      </InputContainer>
    </>
  );
}
