/**
 * What the teachers of a class's timetable already teach elsewhere, for the clash warnings: the
 * server's answer when online (verified, with the time it was asked), else what the synced teacher
 * availability records say (unverified). The timetable being edited is left out of either.
 */
import type { ApolloClient } from '@apollo/client';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { GET_TEACHER_COMMITMENTS } from '../api/classTimetable';
import { localCommitments, serverCommitments, type Commitments, type TeacherOption } from '../utils/classTimetable';

type Rec = Record<string, unknown>;

export function useTeacherCommitments(
  client: ApolloClient<object>,
  isOnline: boolean,
  teachers: TeacherOption[],
  timetableId: string | null,
): Commitments {
  const availability = useLoadFromDB<Rec>({ store: 'teacher_availability', pageSize: 500 });
  const [commitments, setCommitments] = useState<Commitments>({ map: new Map(), verified: false, asOf: null });
  const teacherIds = useMemo(() => teachers.map((t) => t.id), [teachers]);
  const teacherIdsRef = useRef(teacherIds);
  teacherIdsRef.current = teacherIds;
  const availabilityRef = useRef(availability.items);
  availabilityRef.current = availability.items;
  useEffect(() => {
    let stale = false;
    const fromLocal = () => {
      if (!stale) setCommitments(localCommitments(availabilityRef.current, timetableId));
    };
    const ids = teacherIdsRef.current;
    if (!isOnline || ids.length === 0) {
      fromLocal();
      return undefined;
    }
    client
      .query({
        query: GET_TEACHER_COMMITMENTS,
        variables: { teacherIds: ids, excludeTimetableId: timetableId },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        if (!stale) setCommitments(serverCommitments(data?.teacherCommitments ?? [], new Date()));
      })
      .catch((error: unknown) => {
        console.error('teacher commitments err: ', error);
        fromLocal();
      });
    return () => {
      stale = true;
    };
  }, [client, isOnline, teacherIds.length, availability.items.length, timetableId]);
  return commitments;
}
