import { mdiClose, mdiFilterVariant } from '@mdi/js';
import { Icon } from '@mdi/react';
import type { FormEvent } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Menu } from '@/core/ui/kit/Menu';
import { RangeFilter } from '@/core/ui/lists/RangeFilter';
import { DEFAULT_STAFF_FILTER, type Range, type StaffFilter } from '../utils/staffList';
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
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onApply();
  };
  return (
    <form className={styles.filter} onSubmit={submit} aria-label="Filter">
      <div className={styles.filterHead}>
        <h2>
          <Icon path={mdiFilterVariant} size={0.8} aria-hidden="true" /> Filter
        </h2>
        <Menu path={mdiClose} text="Close" onClick={onClose} />
      </div>
      {CHOICES.filter(([, , , fullOnly]) => full || !fullOnly).map(([key, label, options]) => (
        <label key={key} className={styles.filterGroup}>
          <span>{label}</span>
          <select
            aria-label={label}
            value={String(filter[key])}
            onChange={(e) => setFilter({ ...filter, [key]: e.target.value })}
          >
            {options.map(([value, text]) => (
              <option key={value} value={value}>
                {text}
              </option>
            ))}
          </select>
        </label>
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
      <div className={styles.filterButtons}>
        <Button onClick={() => setFilter(DEFAULT_STAFF_FILTER)}>Clear</Button>
        <Button type="submit">Apply</Button>
      </div>
    </form>
  );
}
