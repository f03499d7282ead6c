import { KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import {
  mergeFilters,
  type ClassGradeChoice,
  type CurriculumFilters,
  type SubjectChoice,
} from '../utils/curriculumLibrary';
import styles from './CurriculumLibrary.module.css';

const STATUSES = [
  ['PENDING_REVIEW', 'Pending review'],
  ['APPROVED', 'Approved'],
  ['REJECTED', 'Rejected'],
] as const;

/** The library's filters: status, subject, grade and a search; an emptied one is removed. */
export function CurriculumFiltersBar({
  filters,
  onFiltersChange,
  subjects,
  classGrades,
}: {
  filters: CurriculumFilters;
  onFiltersChange: (filters: CurriculumFilters) => void;
  subjects: readonly SubjectChoice[];
  classGrades: readonly ClassGradeChoice[];
}) {
  const change = (part: CurriculumFilters) => onFiltersChange(mergeFilters(filters, part));
  return (
    <div className={styles.bar} role="search" aria-label="Filters">
      <KitField label="Status">
        <KitSelect
          value={filters.status ?? ''}
          placeholder="All statuses"
          options={STATUSES}
          onChange={(e) => change({ status: e.target.value })}
        />
      </KitField>
      <KitField label="Subject">
        <KitSelect
          value={filters.subject ?? ''}
          placeholder="All subjects"
          options={subjects.map((s) => [s.id, s.name] as const)}
          onChange={(e) => change({ subject: e.target.value })}
        />
      </KitField>
      <KitField label="Grade">
        <KitSelect
          value={filters.classGrade === undefined ? '' : String(filters.classGrade)}
          placeholder="All grades"
          options={classGrades.map((c) => [String(c.classGrade), c.name] as const)}
          onChange={(e) => change({ classGrade: e.target.value === '' ? undefined : Number(e.target.value) })}
        />
      </KitField>
      <KitField label="Search">
        <KitInput
          value={filters.search ?? ''}
          placeholder="Title or objective…"
          onChange={(e) => change({ search: e.target.value })}
        />
      </KitField>
    </div>
  );
}
