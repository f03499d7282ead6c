import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { InputContainer } from '@/core/ui/kit/InputContainer';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { withAcademicStats } from '@/features/structure';
import { useDebouncedValue } from '../hooks/useDebouncedValue';
import { useStudentFormLists } from '../hooks/useStudentFormLists';
import { useStudentRollCount } from '../hooks/useStudentRollCount';
import {
  DEFAULT_STUDENT_FILTER,
  LIST_PERFORMANCE_COLOR,
  rollCountText,
  type StudentFilter,
} from '../utils/studentList';
import { STUDENT_PAGE_SIZE, studentListWhere } from '../utils/studentListSql';
import { ListToolbar } from './ListToolbar';
import type { StudentRow } from './StudentCard';
import { StudentFilterForm } from './StudentFilterForm';
import { StudentsView } from './StudentsView';

export const SEARCH_DELAY_MS = 300;

const useSchoolId = () => useAppSelector((state) => (state.school.school as { id?: string })?.id ?? '');

/**
 * The administrator's students who have not graduated, with their term figures, a page at a time.
 * Who is listed, the filter, the search and the count are worked out in SQL over the whole school;
 * only the rows shown are read and opened. A student saved offline carries no status until the
 * server answers and stays listed.
 */
export function Students() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolId();
  const [search, setSearch] = useState('');
  const text = useDebouncedValue(search, SEARCH_DELAY_MS);
  const [filterOpen, setFilterOpen] = useState(false);
  const [applied, setApplied] = useState<StudentFilter>(DEFAULT_STUDENT_FILTER);
  const [edited, setEdited] = useState<StudentFilter>(DEFAULT_STUDENT_FILTER);
  const where = useMemo(() => studentListWhere(applied, text), [applied, text]);
  const rows = useLoadFromDB<StudentRow>({
    store: 'students_with_class',
    pageSize: STUDENT_PAGE_SIZE,
    where,
    enabled: !!schoolId,
  });
  const count = useStudentRollCount(where, !!schoolId, rows.items);
  const sentinel = useLoadMoreSentinel(rows.hasMore && !rows.loading, rows.loadMore);
  // The figures of the students listed, whoever they are: a search finds students anywhere in the
  // school, not only among those a first page of figures would hold.
  const listedIds = useMemo(() => rows.items.map((row) => String(row.id)), [rows.items]);
  const stats = useLoadFromDB<Record<string, unknown>>({
    store: 'student_academic_stats',
    filters: { id: listedIds },
    pageSize: Math.max(listedIds.length, 1),
    enabled: !!schoolId && listedIds.length > 0,
  });
  const { classes } = useStudentFormLists();
  const activeClasses = useMemo(() => classes.filter((c) => c.status === 'ACTIVE'), [classes]);
  const students = useMemo(() => withAcademicStats(rows.items, stats.items) as StudentRow[], [rows.items, stats.items]);
  // Until the school and its first read are known, an empty list is not yet "no students".
  const waiting = !schoolId || (rows.loading && rows.items.length === 0);
  const countText = waiting || !count ? 'Loading…' : rollCountText(count.listed, count.onRoll);

  return (
    <>
      <StudentsView
        students={students}
        PERFORMANCE_COLOR={LIST_PERFORMANCE_COLOR}
        isOnline={isOnline}
        showClass
        toolbar={
          <ListToolbar
            placeholder="Search students…"
            search={search}
            setSearch={setSearch}
            countText={countText}
            onFilter={() => setFilterOpen(true)}
            filterTitle="Filter students"
          />
        }
        loading={waiting}
        onView={(id) => navigate(adminLinks.student(id))}
        buttonText="Add Student"
        buttonTitle="Add Student"
        buttonOnClick={() => navigate(adminLinks.newStudent())}
        // The marker has a height: one of none is never seen to come into view.
        footer={rows.hasMore && <div ref={sentinel} aria-hidden data-list-more style={{ height: 1 }} />}
      />
      <InputContainer showInput={filterOpen}>
        <StudentFilterForm
          filter={edited}
          setFilter={setEdited}
          classes={activeClasses}
          onApply={() => {
            setApplied(edited);
            setFilterOpen(false);
          }}
          onClose={() => setFilterOpen(false)}
        />
      </InputContainer>
    </>
  );
}
