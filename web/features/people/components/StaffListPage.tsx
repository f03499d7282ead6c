import { mdiPlus } from '@mdi/js';
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { InputContainer } from '@/core/ui/kit/InputContainer';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { classLevelName } from '@/features/structure';
import { useDebouncedValue } from '../hooks/useDebouncedValue';
import { DEFAULT_STAFF_FILTER, NO_SORT, nextSort, sortStaff, type StaffFilter } from '../utils/staffList';
import { StaffCard, type StaffRecord } from './StaffCard';
import { StaffFilterForm } from './StaffFilterForm';
import { StaffTable } from './StaffTable';
import { StaffToolbar } from './StaffToolbar';
import { STAFF_PAGE_SIZE, staffListRead, type StaffKind } from '../utils/staffKinds';
import styles from './StaffList.module.css';

const SEARCH_DELAY_MS = 300;

type SectionRow = { id: string; section?: string; class?: { classNum?: number | string } | null };

/** The class column: the level name of the section the teacher leads, and its letter. */
function useClassNames(enabled: boolean) {
  const school = useAppSelector((state) => state.school.school) as { educationSystem?: { classes?: string[] } };
  const sections = useLoadFromDB<SectionRow>({
    store: 'class_sections_with_details',
    pageSize: STAFF_PAGE_SIZE,
    enabled,
  });
  return useMemo(() => {
    const levels = school?.educationSystem?.classes ?? [];
    const byId = new Map(sections.items.map((s) => [s.id, s]));
    return (record: StaffRecord) => {
      const section = byId.get(String(record.classSectionId ?? ''));
      if (!section) return '';
      return `${classLevelName(section.class?.classNum, levels)} Section ${section.section ?? ''}`;
    };
  }, [school, sections.items]);
}

/** A staff list page: the local store read with the applied filter and the search, as cards or a table. */
export function StaffListPage({ kind }: { kind: StaffKind }) {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const schoolId = useAppSelector((state) => (state.school.school as { id?: string })?.id ?? '');
  const [search, setSearch] = useState('');
  const text = useDebouncedValue(search, SEARCH_DELAY_MS);
  const [filterOpen, setFilterOpen] = useState(false);
  const [applied, setApplied] = useState<StaffFilter>(DEFAULT_STAFF_FILTER);
  const [edited, setEdited] = useState<StaffFilter>(DEFAULT_STAFF_FILTER);
  const [view, setView] = useState<ListView>('grid');
  const [sort, setSort] = useState(NO_SORT);
  const { items } = useLoadFromDB<StaffRecord>({ ...staffListRead(kind, applied, text), enabled: !!schoolId });
  const classNameOf = useClassNames(kind.showClass && !!schoolId);
  const sorted = useMemo(() => sortStaff(items, sort, classNameOf), [items, sort, classNameOf]);
  const open = (id: string) => navigate(kind.viewPath(id));

  return (
    <div className={styles.page}>
      <Header
        isOnline={isOnline}
        toolbar={
          <StaffToolbar
            kind={kind}
            search={search}
            setSearch={setSearch}
            count={items.length}
            onFilter={() => setFilterOpen(true)}
          />
        }
        view={view}
        setView={setView}
        onClick={() => navigate(kind.addPath)}
        buttonTitle={kind.addText}
        buttonText={kind.addText}
        path={mdiPlus}
      />
      {sorted.length === 0 ? (
        <p className={styles.empty}>{kind.emptyText}</p>
      ) : view === 'grid' ? (
        <div className={styles.grid}>
          {sorted.map((record) => (
            <StaffCard key={record.id} record={record} kind={kind} onView={() => open(record.id)} />
          ))}
        </div>
      ) : (
        <StaffTable
          records={sorted}
          kind={kind}
          sort={sort}
          onSort={(column) => setSort((current) => nextSort(current, column))}
          classNameOf={classNameOf}
          onView={open}
        />
      )}
      <InputContainer showInput={filterOpen}>
        <StaffFilterForm
          filter={edited}
          setFilter={setEdited}
          full={kind.fullFilter}
          onApply={() => {
            setApplied(edited);
            setFilterOpen(false);
          }}
          onClose={() => setFilterOpen(false)}
        />
      </InputContainer>
    </div>
  );
}
