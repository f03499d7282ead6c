import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { startOfUtcDay } from '@/core/format/utcDay';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  ADMIN_MARK_ATTENDANCE,
  MATERIALIZE_DAY_ATTENDANCE,
  GET_ADMIN_PERIOD_ATTENDANCES,
} from '../api/periodAttendanceBoard';
import { applyMark, boardDateOf, dateFieldValue, groupByTeacher, type BoardRow } from '../utils/periodBoard';

/** A day's lessons of every teacher, with the administrator's marks. Reads and writes the server only. */
export function usePeriodAttendanceBoard({ initialDate }: { initialDate?: string } = {}, schoolId?: string | null) {
  const client = useApolloClient();
  const notify = useNotify();
  const [dateISO, setDateISO] = useState(() => initialDate ?? startOfUtcDay().toISOString());
  const [statusFilter, setStatusFilter] = useState('');
  const [teacherFilter, setTeacherFilter] = useState('');
  const [rows, setRows] = useState<BoardRow[]>([]);
  const [loading, setLoading] = useState(false);
  const [marking, setMarking] = useState(false);
  const latest = useRef(0);

  const reload = useCallback(async () => {
    const ticket = ++latest.current;
    setLoading(true);
    try {
      await client
        .mutate({ mutation: MATERIALIZE_DAY_ATTENDANCE, variables: { date: dateISO } })
        .catch(() => undefined);
      const answer = await client.query({
        query: GET_ADMIN_PERIOD_ATTENDANCES,
        variables: {
          input: {
            dateFrom: dateISO,
            dateTo: dateISO,
            limit: 300,
            ...(statusFilter ? { status: statusFilter } : {}),
            ...(schoolId ? { school: schoolId } : {}),
            ...(teacherFilter ? { teacher: teacherFilter } : {}),
          },
        },
        fetchPolicy: 'network-only',
      });
      // A slower answer for an earlier choice must not replace the rows of the current one.
      if (ticket === latest.current) setRows(answer.data.periodAttendances.items ?? []);
    } catch {
      // A failed load ends quietly; the toolbar stays usable for another try.
    } finally {
      if (ticket === latest.current) setLoading(false);
    }
  }, [client, dateISO, statusFilter, teacherFilter, schoolId]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const changeDate = useCallback((dayKey: string) => {
    const next = boardDateOf(dayKey);
    if (next) setDateISO(next);
  }, []);

  const markAttendance = useCallback(
    async (row: BoardRow, status: string, note?: string) => {
      if (!row.teacher?.id || !row.classSection?.id) return;
      setMarking(true);
      try {
        const answer = await client.mutate({
          mutation: ADMIN_MARK_ATTENDANCE,
          variables: {
            input: {
              teacher: row.teacher.id,
              classSection: row.classSection.id,
              day: row.day,
              period: row.period ?? 0,
              date: dateISO,
              status,
              checkInByModel: 'School',
              ...(note ? { note } : {}),
            },
          },
        });
        const marked = answer.data?.markPeriodAttendance;
        if (marked) setRows((current) => applyMark(current, marked, statusFilter));
      } catch (error) {
        // The row stays as it was; the administrator is told why.
        notify('error', errorText(error, "Couldn't save that mark."));
      } finally {
        setMarking(false);
      }
    },
    [client, dateISO, statusFilter, notify],
  );

  const byTeacher = useMemo(() => groupByTeacher(rows), [rows]);
  return {
    dateISO,
    dateInputValue: dateFieldValue(dateISO),
    changeDate,
    rows,
    byTeacher,
    loading,
    reload,
    statusFilter,
    setStatusFilter,
    teacherFilter,
    setTeacherFilter,
    markAttendance,
    marking,
  };
}
