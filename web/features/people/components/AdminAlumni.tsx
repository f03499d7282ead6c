import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useDebouncedValue } from '../hooks/useDebouncedValue';
import { LIST_PERFORMANCE_COLOR, alumniCountLabel } from '../utils/studentList';
import { ListToolbar } from './ListToolbar';
import type { StudentRow } from './StudentCard';
import { STUDENT_SEARCH_COLUMNS } from '../utils/studentListSql';
import { SEARCH_DELAY_MS } from './Students';
import { StudentsView } from './StudentsView';

const GRADUATED = { status: 'GRADUATED' };
const ALUMNI_PAGE_SIZE = 500;

/** The school's graduated students. */
export function AdminAlumni() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const schoolId = useAppSelector((state) => (state.school.school as { id?: string })?.id ?? '');
  const [search, setSearch] = useState('');
  const text = useDebouncedValue(search, SEARCH_DELAY_MS);
  const rows = useLoadFromDB<StudentRow>({
    store: 'students_with_class',
    filters: GRADUATED,
    pageSize: ALUMNI_PAGE_SIZE,
    searchFields: STUDENT_SEARCH_COLUMNS,
    search: text,
    enabled: !!schoolId,
  });
  const alumni = useMemo(() => rows.items, [rows.items]);
  return (
    <StudentsView
      students={alumni}
      PERFORMANCE_COLOR={LIST_PERFORMANCE_COLOR}
      isOnline={isOnline}
      showClass
      toolbar={
        <ListToolbar
          placeholder="Search alumni…"
          search={search}
          setSearch={setSearch}
          countText={alumniCountLabel(alumni.length)}
        />
      }
      onView={(id) => navigate(adminLinks.student(id))}
    />
  );
}
