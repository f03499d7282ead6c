import { useQuery } from '@apollo/client';
import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { SCHOOL_DAY_TODAY } from '../api/teacherSchedule';
import { localClosedDay, type ClosedDay } from '../utils/teacherSchedule';

const HOLIDAY_FILTER = { type: 'HOLIDAY' };

/**
 * Null on a school day; otherwise why today has no classes: the server's word when it answers,
 * else a weekend or a holiday event kept on this computer.
 */
export function useSchoolDayStatus(enabled = true): ClosedDay | null {
  const { data } = useQuery(SCHOOL_DAY_TODAY, { skip: !enabled, fetchPolicy: 'cache-and-network' });
  const holidays = useLoadFromDB({ store: 'events', filters: HOLIDAY_FILTER, pageSize: 200, enabled });
  const answer = data?.schoolDayToday;
  return useMemo(() => {
    if (answer) return answer.isSchoolDay ? null : { reason: answer.reason ?? 'WEEKEND', label: answer.label ?? null };
    return localClosedDay(new Date(), holidays.items as Array<Record<string, unknown>>);
  }, [answer, holidays.items]);
}
