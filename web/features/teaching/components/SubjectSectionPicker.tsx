import { KitField, KitSelect } from '@/core/ui/compact/kit';
import type { TeachingSectionOption } from '../types';

export interface SubjectSectionChoice {
  subject: string;
  classSection: string;
}

export interface SubjectSectionPickerProps {
  subjects: ReadonlyArray<{ id: string; name: string }>;
  sectionsForSubject: (subjectId: string) => TeachingSectionOption[];
  subject: string;
  classSection: string;
  onChange: (choice: SubjectSectionChoice) => void;
}

/** The subject and class a teacher works on; a subject taught in one section only chooses it too. */
export function SubjectSectionPicker({
  subjects,
  sectionsForSubject,
  subject,
  classSection,
  onChange,
}: SubjectSectionPickerProps) {
  const sections = subject ? sectionsForSubject(subject) : [];
  const classPlaceholder = !subject
    ? 'Pick a subject first'
    : sections.length > 0
      ? 'Select class'
      : 'No class assigned for this subject';
  return (
    <>
      <KitField label="Subject">
        <KitSelect
          aria-label="Subject"
          value={subject}
          placeholder={subjects.length > 0 ? 'Select subject' : 'No subjects assigned'}
          options={subjects.map((s) => [s.id, s.name] as const)}
          onChange={(event) => {
            const next = event.target.value;
            const offered = next ? sectionsForSubject(next) : [];
            onChange({ subject: next, classSection: offered.length === 1 ? offered[0].id : '' });
          }}
        />
      </KitField>
      <KitField label="Class">
        <KitSelect
          aria-label="Class"
          value={classSection}
          disabled={!subject}
          placeholder={classPlaceholder}
          options={sections.map((s) => [s.id, s.name] as const)}
          onChange={(event) => onChange({ subject, classSection: event.target.value })}
        />
      </KitField>
    </>
  );
}
