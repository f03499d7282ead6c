/**
 * Copies each student's last day in the student app into the local `student_engagement` table, for
 * the engagement part of the risk score. Runs only while that part counts; failures change nothing.
 */
import { useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { GET_STUDENT_LAST_ACTIVE } from '@/features/engagement';

export function useStudentEngagementCache(schoolId: string | null | undefined, enabled: boolean) {
  const query = useQuery(GET_STUDENT_LAST_ACTIVE, {
    variables: { schoolId: schoolId ?? '' },
    skip: !enabled || !schoolId,
    fetchPolicy: 'no-cache',
    errorPolicy: 'ignore',
  });
  const [writeCount, setWriteCount] = useState(0);
  const answered = query.data?.studentLastActive;

  useEffect(() => {
    if (!schoolId || !Array.isArray(answered) || answered.length === 0) return;
    const rows = answered
      .filter((entry) => typeof entry?.studentId === 'string' && entry.studentId)
      .map((entry) => ({ id: entry.studentId, schoolId, lastActiveDay: entry.lastActiveDay ?? null }));
    // One batch: the views never see half of the school's activity.
    DB.bulkPutAtomic('student_engagement', rows, false).then(
      () => setWriteCount((count) => count + 1),
      (error) => console.error('[useStudentEngagementCache] local cache write failed:', errorText(error)),
    );
  }, [answered, schoolId]);

  return { writeCount, loading: query.loading };
}
