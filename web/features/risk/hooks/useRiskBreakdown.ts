/**
 * What one student's breakdown needs, read from the local database when it opens: their statistics,
 * per-subject trends, disciplinary records and app activity. A read that fails counts as missing, so
 * the breakdown still shows what could be read.
 */
import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useAppSelector } from '@/core/app/store/hooks';
import {
  attendanceOf,
  daysSince,
  recentIncidents,
  subjectChanges,
  type BreakdownFacts,
  type Incident,
  type SubjectTrend,
} from '../utils/breakdown';

const orNull = <T>(read: Promise<T>) => read.catch(() => null);

const numberOrNull = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** The school's current term index, when the signed-in school's record gives one. */
function useCurrentTermIndex(): number | null {
  return useAppSelector((state) => {
    const session = (state.school.school as { session?: { currentTerm?: unknown } } | undefined)?.session;
    const index = session?.currentTerm;
    return typeof index === 'number' && Number.isInteger(index) && index >= 0 ? index : null;
  });
}

export function useRiskBreakdown(studentId: string): { facts: BreakdownFacts | null } {
  const currentTermIndex = useCurrentTermIndex();
  const [facts, setFacts] = useState<BreakdownFacts | null>(null);

  useEffect(() => {
    let live = true;
    void (async () => {
      const [stats, trends, records, engagement] = await Promise.all([
        orNull(DB.get('student_academic_stats', studentId)),
        orNull(DB.get('student_grade_trends', studentId)),
        orNull(DB.getByField('disciplinary_records', 'student_id', studentId)),
        orNull(DB.get('student_engagement', studentId)),
      ]);
      if (!live) return;
      const now = Date.now();
      const { falling, low } = subjectChanges(
        (trends?.subjectGradeTrends ?? null) as SubjectTrend[] | null,
        currentTermIndex,
      );
      const lastActiveDay = typeof engagement?.lastActiveDay === 'string' ? engagement.lastActiveDay : null;
      setFacts({
        attendance: attendanceOf(stats),
        average: numberOrNull(stats?.averagePercentage),
        averageChange: numberOrNull(stats?.averagePercentageDifference),
        falling,
        low,
        incidents: recentIncidents((records ?? []) as Incident[], now),
        engagement: engagement ? { days: lastActiveDay ? daysSince(lastActiveDay, now) : null } : null,
      });
    })();
    return () => {
      live = false;
    };
  }, [studentId, currentTermIndex]);

  return { facts };
}
