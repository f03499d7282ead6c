import { mdiPlus } from '@mdi/js';
import { useMemo, useState, type ReactNode } from 'react';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { NO_SORT, nextSort, sortStaff } from '../utils/staffList';
import type { PerformanceColors } from '../utils/studentList';
import { StudentCard, type StudentRow } from './StudentCard';
import { StudentList } from './StudentList';
import staff from './StaffList.module.css';

export interface StudentsViewProps {
  students: readonly StudentRow[];
  PERFORMANCE_COLOR: PerformanceColors;
  /** The class chip of a class page: the level and the section letter. */
  clxName?: string;
  sectionName?: string;
  term?: { name?: string | null } | null;
  isOnline?: boolean;
  toolbar?: ReactNode;
  showClass?: boolean;
  onView: (id: string) => void;
  buttonText?: string;
  buttonTitle?: string;
  buttonOnClick?: () => void;
  /** The students are not read yet: an empty list says so instead of "none". */
  loading?: boolean;
  /** Under the students: the marker that reads the next page of a long list. */
  footer?: ReactNode;
}

/** A student list page's body: the list header, then the students as cards or as a table. */
export function StudentsView({
  students,
  PERFORMANCE_COLOR,
  clxName,
  sectionName,
  term,
  isOnline,
  toolbar,
  showClass = false,
  onView,
  buttonText,
  buttonTitle,
  buttonOnClick,
  loading = false,
  footer,
}: StudentsViewProps) {
  const { classNames } = useEducationSystemLevels();
  const [view, setView] = useState<ListView>('grid');
  const [sort, setSort] = useState(NO_SORT);
  const sorted = useMemo(
    () =>
      sortStaff(students, sort, (student) =>
        classLevelName((student.class as { class?: { classNum?: number } } | null)?.class?.classNum, classNames),
      ),
    [students, sort, classNames],
  );
  return (
    <div className={staff.page}>
      <Header
        title="Students"
        clxName={clxName}
        classSection={sectionName}
        term={term}
        isOnline={isOnline}
        toolbar={toolbar}
        view={view}
        setView={setView}
        onClick={buttonOnClick}
        buttonTitle={buttonTitle}
        buttonText={buttonText}
        path={mdiPlus}
      />
      {sorted.length === 0 && loading ? (
        <p className={staff.empty} role="status">
          Loading students…
        </p>
      ) : sorted.length === 0 ? (
        <p className={staff.empty}>No student records found</p>
      ) : view === 'grid' ? (
        <div className={staff.grid}>
          {sorted.map((student) => (
            <StudentCard
              key={student.id}
              student={student}
              PERFORMANCE_COLOR={PERFORMANCE_COLOR}
              showClass={showClass}
              onView={onView}
              classNames={classNames}
            />
          ))}
        </div>
      ) : (
        <StudentList
          students={sorted}
          sort={sort}
          changeSort={(column) => setSort((current) => nextSort(current, column))}
          PERFORMANCE_COLOR={PERFORMANCE_COLOR}
          showClass={showClass}
          onView={onView}
          classNames={classNames}
        />
      )}
      {footer}
    </div>
  );
}
