import { titleCase } from '@/core/format/textCase';
import { RangeFilter } from '@/core/ui/lists/RangeFilter';
import type { ClassOption } from '../hooks/useStudentFormLists';
import { DEFAULT_STUDENT_FILTER, type StudentFilter } from '../utils/studentList';
import { FilterChoice, FilterFrame } from './ListParts';
import staff from './StaffList.module.css';

export interface StudentFilterFormProps {
  /** The edited filter, kept by the page while the dialog is closed. */
  filter: StudentFilter;
  setFilter: (filter: StudentFilter) => void;
  classes: readonly ClassOption[];
  onApply: () => void;
  onClose: () => void;
}

const DEPARTMENTS: ReadonlyArray<[string, string]> = [
  ['all', 'All'],
  ['art', 'Art'],
  ['commercial', 'Commercial'],
  ['science', 'Science'],
];

const SEXES: ReadonlyArray<[string, string]> = [
  ['all', 'All'],
  ['MALE', 'Male'],
  ['FEMALE', 'Female'],
];

/** The students' filter: "Apply" makes the edited choices the page's, "Close" leaves both as they are. */
export function StudentFilterForm({ filter, setFilter, classes, onApply, onClose }: StudentFilterFormProps) {
  const chosen = classes.find((c) => c.id === filter.classId);
  return (
    <FilterFrame onApply={onApply} onClose={onClose} onClear={() => setFilter(DEFAULT_STUDENT_FILTER)}>
      <FilterChoice
        label="Class"
        value={filter.classId}
        options={[['all', 'All'], ...classes.map((c) => [c.id, titleCase(c.name)] as const)]}
        onChange={(classId) => setFilter({ ...filter, classId, section: 'all' })}
      />
      <FilterChoice
        label="Section"
        value={filter.section}
        options={[['all', 'All'], ...(chosen?.sections ?? []).map((s) => [s.id, `Section ${s.section}`] as const)]}
        onChange={(section) => setFilter({ ...filter, section })}
      />
      <FilterChoice
        label="Department"
        value={filter.department}
        options={DEPARTMENTS}
        onChange={(department) => setFilter({ ...filter, department })}
      />
      <FilterChoice label="Sex" value={filter.sex} options={SEXES} onChange={(sex) => setFilter({ ...filter, sex })} />
      <div className={staff.filterGroup}>
        <span>Average Percentage</span>
        <RangeFilter
          label="Average Percentage"
          start={filter.average.min}
          stop={filter.average.max}
          onChange={(average) => setFilter({ ...filter, average })}
        />
      </div>
    </FilterFrame>
  );
}
