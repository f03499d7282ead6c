import { RangeFilter } from '@/core/ui/lists/RangeFilter';
import { DEFAULT_STAFF_FILTER, type Range, type StaffFilter } from '../utils/staffList';
import { FilterChoice, FilterFrame } from './ListParts';
import styles from './StaffList.module.css';

export interface StaffFilterFormProps {
  /** The edited filter, kept by the page while the form is closed. */
  filter: StaffFilter;
  setFilter: (filter: StaffFilter) => void;
  /** Teachers get employment type, teaching load and ratings too. */
  full: boolean;
  onApply: () => void;
  onClose: () => void;
}

const CHOICES: ReadonlyArray<[keyof StaffFilter, string, ReadonlyArray<[string, string]>, boolean]> = [
  [
    'employmentType',
    'Employment Type',
    [
      ['all', 'All'],
      ['PART_TIME', 'Part Time'],
      ['FULL_TIME', 'Full Time'],
      ['CONTRACT', 'Contract'],
    ],
    true,
  ],
  [
    'status',
    'Status',
    [
      ['all', 'All'],
      ['PENDING', 'Pending'],
      ['APPROVED', 'Approved'],
      ['DISAPPROVED', 'Disapproved'],
    ],
    false,
  ],
  [
    'sex',
    'Sex',
    [
      ['all', 'All'],
      ['MALE', 'Male'],
      ['FEMALE', 'Female'],
    ],
    false,
  ],
];

const RANGES: ReadonlyArray<['attendanceRate' | 'teachingLoad' | 'studentRatings', string, boolean]> = [
  ['attendanceRate', 'Attendance Rate', false],
  ['teachingLoad', 'Teaching Load', true],
  ['studentRatings', 'Student Ratings', true],
];

/** The list filter: "Apply" makes the edited filter the applied one, "Close" leaves both as they are. */
export function StaffFilterForm({ filter, setFilter, full, onApply, onClose }: StaffFilterFormProps) {
  return (
    <FilterFrame onApply={onApply} onClose={onClose} onClear={() => setFilter(DEFAULT_STAFF_FILTER)}>
      {CHOICES.filter(([, , , fullOnly]) => full || !fullOnly).map(([key, label, options]) => (
        <FilterChoice
          key={key}
          label={label}
          value={String(filter[key])}
          options={options}
          onChange={(value) => setFilter({ ...filter, [key]: value })}
        />
      ))}
      {RANGES.filter(([, , fullOnly]) => full || !fullOnly).map(([key, label]) => (
        <div key={key} className={styles.filterGroup}>
          <span>{label}</span>
          <RangeFilter
            label={label}
            start={filter[key].min}
            stop={filter[key].max}
            onChange={(range: Range) => setFilter({ ...filter, [key]: range })}
          />
        </div>
      ))}
    </FilterFrame>
  );
}
