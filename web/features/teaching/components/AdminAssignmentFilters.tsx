import { useMemo } from 'react';
import { KitButton, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { SORTS, type AdminFilters } from '../utils/adminAssignments';
import type { RefData } from '../utils/assignmentRefs';
import styles from './AdminAssignments.module.css';

const STATUS_OPTIONS = [
  ['DRAFT', 'Draft'],
  ['PUBLISHED', 'Published'],
  ['CLOSED', 'Closed'],
  ['ARCHIVED', 'Archived'],
] as const;

/** The administrator's search, filters and sort over every assignment, with the count they leave. */
export function AdminAssignmentFilters({
  search,
  onSearch,
  filters,
  onFilter,
  sort,
  onSort,
  total,
  refs,
}: {
  search: string;
  onSearch: (search: string) => void;
  filters: AdminFilters;
  onFilter: (name: keyof AdminFilters) => (value: string) => void;
  sort: string;
  onSort: (sort: string) => void;
  total: number;
  refs: RefData;
}) {
  const byName = <T extends { name?: string | null }>(list: readonly T[]) =>
    [...list].sort((a, b) => String(a.name ?? '').localeCompare(String(b.name ?? '')));
  const teacherOptions = useMemo(
    () => refs.teachers.map((t) => [t.id, [t.firstName, t.lastName].filter(Boolean).join(' ') || t.id] as const),
    [refs.teachers],
  );

  return (
    <div className={styles.filters}>
      <span className={styles.search}>
        <KitInput placeholder="Search assignments…" value={search} onChange={(e) => onSearch(e.target.value)} />
        {search && (
          <KitButton kind="ghost" aria-label="Clear search" onClick={() => onSearch('')}>
            ✕
          </KitButton>
        )}
      </span>
      <KitSelect
        aria-label="Status"
        placeholder="All statuses"
        options={STATUS_OPTIONS}
        value={filters.status}
        onChange={(e) => onFilter('status')(e.target.value)}
      />
      <KitSelect
        aria-label="Teacher"
        placeholder="All teachers"
        options={teacherOptions}
        value={filters.teacherId}
        onChange={(e) => onFilter('teacherId')(e.target.value)}
      />
      <KitSelect
        aria-label="Subject"
        placeholder="All subjects"
        options={byName(refs.subjects).map((s) => [s.id, s.name ?? s.id] as const)}
        value={filters.subjectId}
        onChange={(e) => onFilter('subjectId')(e.target.value)}
      />
      <KitSelect
        aria-label="Term"
        placeholder="All terms"
        options={refs.terms}
        value={filters.termId}
        onChange={(e) => onFilter('termId')(e.target.value)}
      />
      <KitSelect
        aria-label="Class"
        placeholder="All classes"
        options={refs.classes.map((c) => [c.id, c.label] as const)}
        value={filters.classId}
        onChange={(e) => onFilter('classId')(e.target.value)}
      />
      <KitInput
        type="date"
        title="Due from"
        aria-label="Due from"
        value={filters.dueFrom}
        onChange={(e) => onFilter('dueFrom')(e.target.value)}
      />
      <KitInput
        type="date"
        title="Due to"
        aria-label="Due to"
        value={filters.dueTo}
        onChange={(e) => onFilter('dueTo')(e.target.value)}
      />
      <KitSelect
        aria-label="Sort"
        options={SORTS.map(([label]) => [label, label] as const)}
        value={sort}
        onChange={(e) => onSort(e.target.value)}
      />
      <span role="status">{`${total} result${total === 1 ? '' : 's'}`}</span>
    </div>
  );
}
