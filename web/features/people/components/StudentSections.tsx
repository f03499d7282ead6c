import type { ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import { useClassLevelName } from '@/features/structure';
import { NOT_SET, birthLines, type StudentProfile } from '../utils/studentProfile';
import styles from './StudentProfile.module.css';

type Row = Record<string, unknown>;

const isEmpty = (value: unknown) =>
  value === null ||
  value === undefined ||
  (typeof value === 'string' && value.trim() === '') ||
  (Array.isArray(value) && value.length === 0);

const texts = (value: unknown): string[] =>
  (Array.isArray(value) ? value : []).map((v) => (typeof v === 'string' ? v : String(v ?? ''))).filter(Boolean);

/** A label and its value, or "Not set". */
export function Field({ label, value }: { label: string; value: unknown }) {
  return (
    <div className={styles.field}>
      <dt>{label}</dt>
      <dd>{isEmpty(value) ? NOT_SET : String(value)}</dd>
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.section} aria-label={title}>
      <h2>{title}</h2>
      <dl className={styles.fields}>{children}</dl>
    </section>
  );
}

const joinedTitle = (value: unknown) =>
  texts(value)
    .map((t) => titleCase(t))
    .join(', ');
const maybeTitle = (value: unknown, acronym = false) =>
  typeof value === 'string' && value.trim() ? titleCase(value, acronym) : null;

/** The profile's record sections: academic, personal, health, contact, conduct. */
export function StudentSections({ profile }: { profile: StudentProfile }) {
  const section = (profile.class ?? null) as { section?: string | null; class?: { classNum?: number | null } } | null;
  const className = useClassLevelName(section?.class?.classNum);
  const health = (profile.healthInfo ?? {}) as Row;
  const transport = (profile.transportation ?? {}) as Row;
  const address = (profile.address ?? {}) as Row;
  const birth = birthLines(profile.dob);
  const homeAddress = [address.street, address.city, address.state]
    .filter((p): p is string => typeof p === 'string' && p.trim() !== '')
    .map((p) => titleCase(p))
    .join(', ');
  const extracurriculars = (Array.isArray(profile.extracurriculars) ? profile.extracurriculars : [])
    .map((e) => (e as { name?: unknown })?.name)
    .filter((n): n is string => typeof n === 'string' && n !== '')
    .join(', ');
  return (
    <>
      <Section title="Academic & Enrollment">
        <Field label="Class" value={section ? className : null} />
        <Field label="Section" value={section?.section ? `Section ${section.section}` : null} />
        <Field label="Department" value={maybeTitle(profile.department)} />
        <Field label="No of Subjects" value={profile.noOfSubjects} />
        <Field label="House" value={maybeTitle(profile.house)} />
        <Field label="Extracurriculars" value={extracurriculars} />
        {profile.transportationSystem === true && (
          <>
            <Field label="Transportation Driver" value={transport.driver} />
            <Field label="Transportation Route" value={transport.route} />
          </>
        )}
      </Section>
      <Section title="Personal Info">
        <Field label="Gender" value={maybeTitle(profile.sex)} />
        <Field label="Date of Birth" value={birth.date} />
        <Field label="Age" value={birth.age} />
        <Field label="Nationality" value={maybeTitle(profile.nationality)} />
        <Field label="State of Origin" value={maybeTitle(profile.soo)} />
        <Field label="Religion" value={maybeTitle(profile.religion)} />
        <Field label="Preferred Language" value={maybeTitle(profile.preferredLanguage)} />
        <Field label="Hobbies" value={joinedTitle(profile.hobbies)} />
      </Section>
      <Section title="Health Info">
        <Field label="Allergies" value={joinedTitle(health.allergies)} />
        <Field label="Medical Conditions" value={joinedTitle(health.medicalConditions)} />
        <Field label="Blood Type" value={maybeTitle(health.bloodType, true)} />
        <Field label="Genotype" value={maybeTitle(health.genotype, true)} />
        <Field label="Emergency Contact" value={health.emergencyContact} />
      </Section>
      <Section title="Contact Info">
        <Field label="Phone Number" value={profile.phone} />
        <Field label="Email" value={profile.email} />
        <Field label="Home Address" value={homeAddress} />
        <Field label="Parent Phone" value={texts(profile.guardians.map((g) => g.phone)).join(', ')} />
        <Field
          label="Enrollment Date"
          value={profile.yearAdmitted == null ? null : String(profile.yearAdmitted).slice(0, 10)}
        />
      </Section>
      <Section title="Conduct & Recognition">
        <Field label="Infractions" value={texts(profile.infractions).join(', ')} />
        <Field label="Behavioural Points" value={profile.behavioralPoints} />
        <Field label="Personal Awards" value={profile.noOfAwards} />
      </Section>
    </>
  );
}

/** The guardians as cards, or the note that none is on file. */
export function GuardianCards({ guardians }: { guardians: readonly Row[] }) {
  return (
    <section className={styles.section} aria-label="Guardians">
      <h2>Guardians</h2>
      {guardians.length === 0 ? (
        <p className={styles.muted}>No guardians on file</p>
      ) : (
        <div className={styles.guardians}>
          {guardians.map((g, index) => (
            <article key={index} className={styles.guardian}>
              <header>
                <strong>{maybeTitle(g.name) ?? NOT_SET}</strong>
                {typeof g.relationship === 'string' && g.relationship && (
                  <span className={styles.badge}>{titleCase(g.relationship)}</span>
                )}
              </header>
              <dl className={styles.fields}>
                <Field label="Email" value={maybeTitle(g.email)} />
                <Field label="Phone" value={maybeTitle(g.phone)} />
                <Field label="Address" value={maybeTitle(g.address)} />
              </dl>
            </article>
          ))}
        </div>
      )}
    </section>
  );
}
