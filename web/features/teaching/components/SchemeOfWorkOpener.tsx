import { useEffect, useState } from 'react';
import { KitButton, KitField, KitSelect } from '@/core/ui/compact/kit';
import styles from './SchemeOfWork.module.css';

export interface SchemeOfWorkOpenerProps {
  subjects: ReadonlyArray<{ id: string; name: string }>;
  terms: ReadonlyArray<{ id: string; name?: string | null }>;
  currentTermId: string | null;
  gradesForSubject: (subjectId: string) => Array<{ classGrade: number; name: string }>;
  onOpen: (choice: { subject: string; classGrade: number; term: string }) => void;
  resolving: boolean;
  error: string | null;
  isOnline: boolean;
}

/** The subject, class level and term whose scheme of work a teacher opens. */
export function SchemeOfWorkOpener(props: SchemeOfWorkOpenerProps) {
  const { subjects, terms, currentTermId, gradesForSubject, resolving, error, isOnline } = props;
  const [subject, setSubject] = useState('');
  const [classGrade, setClassGrade] = useState('');
  const [term, setTerm] = useState('');
  const grades = subject ? gradesForSubject(subject) : [];

  useEffect(() => {
    if (!term && currentTermId) setTerm(currentTermId);
  }, [currentTermId, term]);
  useEffect(() => {
    if (grades.length === 1 && !classGrade) setClassGrade(String(grades[0].classGrade));
  }, [classGrade, grades]);

  const classPlaceholder = !subject
    ? 'Pick a subject first'
    : grades.length > 0
      ? 'Select class'
      : 'No class assigned for this subject';
  const ready = Boolean(subject && classGrade !== '' && term);
  return (
    <div>
      <div className={styles.toolbar}>
        <KitField label="Subject">
          <KitSelect
            aria-label="Subject"
            value={subject}
            placeholder="Select subject"
            options={subjects.map((s) => [s.id, s.name] as const)}
            onChange={(event) => {
              setSubject(event.target.value);
              setClassGrade('');
            }}
          />
        </KitField>
        <KitField label="Class">
          <KitSelect
            aria-label="Class"
            value={classGrade}
            disabled={!subject}
            placeholder={classPlaceholder}
            options={grades.map((g) => [String(g.classGrade), g.name] as const)}
            onChange={(event) => setClassGrade(event.target.value)}
          />
        </KitField>
        <KitField label="Term">
          <KitSelect
            aria-label="Term"
            value={term}
            placeholder="Select term"
            options={terms.map((t) => [t.id, t.name ?? ''] as const)}
            onChange={(event) => setTerm(event.target.value)}
          />
        </KitField>
        <KitButton
          disabled={!ready || resolving}
          onClick={() => props.onOpen({ subject, classGrade: Number(classGrade), term })}
        >
          {resolving ? 'Opening…' : isOnline ? 'Open Scheme of Work' : 'Open (Offline — cached only)'}
        </KitButton>
      </div>
      {!isOnline && (
        <p className={styles.muted}>
          You can open schemes you&apos;ve already viewed online; new ones need connectivity.
        </p>
      )}
      {subjects.length === 0 && (
        <p className={styles.muted}>
          You have no subjects assigned yet. Ask your school admin to assign you subjects and classes.
        </p>
      )}
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
