import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { InputContainer } from '@/core/ui/kit/InputContainer';
import { withAcademicStats } from '@/features/structure';
import { useDebouncedValue } from '../hooks/useDebouncedValue';
import { useStudentFormLists } from '../hooks/useStudentFormLists';
import {
  DEFAULT_STUDENT_FILTER,
  LIST_PERFORMANCE_COLOR,
  filterStudents,
  isListedStudent,
  rollCountLabel,
  type StudentFilter,
} from '../utils/studentList';
import { ListToolbar } from './ListToolbar';
import type { StudentRow } from './StudentCard';
import { StudentFilterForm } from './StudentFilterForm';
import { StudentsView } from './StudentsView';

export const SEARCH_DELAY_MS = 300;
export const STUDENT_PAGE_SIZE = 500;
export const STUDENT_SEARCH_FIELDS = ['first_name', 'last_name', 'student_id'] as const;

const useSchoolId = () => useAppSelector((state) => (state.school.school as { id?: string })?.id ?? '');

/**
 * The administrator's students who have not graduated, with their term figures. A student saved
 * offline carries no status until the server answers, so graduates are dropped after the read
 * rather than by it: a status test in the read would hide those students.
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
  const rows = useLoadFromDB<StudentRow>({
    store: 'students_with_class',
    pageSize: STUDENT_PAGE_SIZE,
    searchFields: STUDENT_SEARCH_FIELDS,
    search: text,
    enabled: !!schoolId,
  });
  // The figures of the students listed, whoever they are: a search finds students anywhere in the
  // school, not only among those a first page of figures would hold.
  const listedIds = useMemo(() => rows.items.map((row) => String(row.id)), [rows.items]);
  const stats = useLoadFromDB<Record<string, unknown>>({
    store: 'student_academic_stats',
    filters: { id: listedIds },
    pageSize: STUDENT_PAGE_SIZE,
    enabled: !!schoolId && listedIds.length > 0,
  });
  const { classes } = useStudentFormLists();
  const activeClasses = useMemo(() => classes.filter((c) => c.status === 'ACTIVE'), [classes]);
  const students = useMemo(() => {
    const current = rows.items.filter(isListedStudent);
    return filterStudents(withAcademicStats(current, stats.items) as StudentRow[], applied);
  }, [rows.items, stats.items, applied]);
  // Until the school and its first read are known, an empty list is not yet "no students".
  const waiting = !schoolId || (rows.loading && rows.items.length === 0);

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
            countText={waiting ? 'Loading…' : rollCountLabel(students)}
            onFilter={() => setFilterOpen(true)}
            filterTitle="Filter students"
          />
        }
        loading={waiting}
        onView={(id) => navigate(adminLinks.student(id))}
        buttonText="Add Student"
        buttonTitle="Add Student"
        buttonOnClick={() => navigate(adminLinks.newStudent())}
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
