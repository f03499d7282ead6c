import { DAY_MS } from '@qen/contract';
import { useEffect, useMemo, useRef, useState } from 'react';
import { readAuthSession } from '@/core/app/session/authSession';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { startOfUtcDay } from '@/core/format/utcDay';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { useTeacherClass } from '@/features/structure';
import { useSchoolTerm } from '../hooks/useSchoolTerm';
import { localDayKey } from '../utils/figures';
import type { Rec } from '../utils/register';
import { AttendanceManager } from './AttendanceManager';
import { AttendanceView } from './AttendanceView';

/**
 * The class's records of one day from the local store; when it has none, the server is asked once
 * per day of this visit, and the local read runs again after a successful fetch.
 */
function useClassDay(classId: string | null, day: string) {
  const start = startOfUtcDay(day);
  const window = useMemo(
    () => ({ gte: start.toISOString(), lt: new Date(start.getTime() + DAY_MS).toISOString() }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [day],
  );
  const filters = useMemo(() => ({ classId, date: window }), [classId, window]);
  const read = useLoadFromDB({ store: 'attendance_with_details', filters, pageSize: 500, enabled: !!classId });
  const asked = useRef(new Map<string, string>());
  const [fetchDay, setFetchDay] = useState<string | null>(null);
  const [readDay, setReadDay] = useState<string | null>(null);

  useEffect(() => {
    if (classId && !read.loading) setReadDay(day);
  }, [classId, read.loading, day]);
  useEffect(() => {
    if (readDay === day && read.items.length === 0 && !asked.current.has(day)) {
      asked.current.set(day, 'loading');
      setFetchDay(day);
    }
  }, [readDay, day, read.items.length]);

  const fetchFilters = useMemo(() => ({ class: classId, dateFrom: window.gte, dateTo: window.lt }), [classId, window]);
  const fetched = useSyncFetch('attendance', fetchFilters, { skip: fetchDay !== day || !classId });
  const { reload } = read;
  useEffect(() => {
    if (fetchDay !== day) return;
    if (fetched.status === 'success' || fetched.status === 'error') asked.current.set(day, fetched.status);
    if (fetched.status === 'success') void reload();
  }, [fetched.status, fetchDay, day, reload]);

  return {
    records: read.items as Rec[],
    loading: read.loading,
    fetchStatus: fetchDay === day ? fetched.status : 'idle',
    reload: () => void reload(),
  };
}

/** A class's attendance tab: the day's figures, or the register. */
export function ClassAttendance() {
  const { students, classSection, term: classTerm, isOnline, school } = useTeacherClass();
  // The class context reads the term once; this one follows the sync, which may bring it later.
  const current = useSchoolTerm();
  const term = classTerm ?? current.term;
  const [view, setView] = useState<ListView>('grid');
  const [day, setDay] = useState(() => localDayKey(new Date()));
  const classId = classSection?.id ?? null;
  const { records, loading, fetchStatus, reload } = useClassDay(classId, day);
  const schoolId = typeof school?.id === 'string' ? school.id : current.schoolId;

  return (
    <div>
      <Header
        title="Attendance"
        clxName={classSection?.class?.name ?? ''}
        classSection={String(classSection?.section ?? '')}
        term={term}
        isOnline={isOnline}
        view={view}
        setView={setView}
        gridTitle="View Attendance"
        listTitle="Manage Attendance"
      />
      {view === 'grid' ? (
        <AttendanceView
          id={classId}
          date={day}
          setDate={setDay}
          records={records}
          loadingRecords={loading}
          fetchStatus={fetchStatus}
        />
      ) : (
        <AttendanceManager
          students={students}
          classId={classId}
          termId={typeof term?.id === 'string' ? term.id : null}
          schoolId={schoolId}
          date={day}
          setDate={setDay}
          records={records}
          loadingRecords={loading}
          fetchStatus={fetchStatus}
          reloadRecords={reload}
          onSaved={reload}
          canOverrideGate={readAuthSession()?.type === 'admin'}
        />
      )}
    </div>
  );
}
