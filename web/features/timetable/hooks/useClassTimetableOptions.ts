/**
 * The choices a class's timetable offers: the subjects taught in the class with their teachers, every
 * teacher who may be picked, and the facilities. Each list is the server's answer when online, else
 * the last answer cached for the class, else what the local stores hold; only the server's answers
 * carry the teachers' availability and the facilities' bookings, so only they feed the checks.
 */
import type { ApolloClient } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { GET_CLASS_TIMETABLE_FACILITY_OPTIONS, GET_CLASS_TIMETABLE_SUBJECT_OPTIONS } from '../api/classTimetable';
import { idOf } from '../utils/availability';
import { optionTeachers, type FacilityOption, type SubjectOption, type TeacherOption } from '../utils/classTimetable';
import { FACILITY_OPTIONS_KEY, SUBJECT_OPTIONS_KEY, readCachedOptions, writeCachedOptions } from '../utils/optionCache';
import { parseJsonList } from '../utils/week';

type Rec = Record<string, unknown>;

/** The distinct teachers of a local subject's assignments. */
function assignmentTeachers(subject: Rec): TeacherOption[] {
  const byId = new Map<string, TeacherOption>();
  const direct = parseJsonList(subject.teachers);
  const assignments = parseJsonList(subject.assignments);
  const people = [
    ...(Array.isArray(direct) ? direct : []),
    ...(Array.isArray(assignments) ? assignments.map((a) => (a as Rec | null)?.teacher) : []),
  ];
  for (const person of people) {
    const id = idOf(person);
    if (!id || byId.has(id)) continue;
    const p = person && typeof person === 'object' ? (person as Rec) : {};
    byId.set(id, {
      id,
      firstName: typeof p.firstName === 'string' ? p.firstName : null,
      lastName: typeof p.lastName === 'string' ? p.lastName : null,
    });
  }
  return [...byId.values()];
}

export function useClassTimetableOptions(
  client: ApolloClient<object>,
  isOnline: boolean,
  classSectionId: string | null,
  timetableId: string | null,
) {
  const localSubjects = useLoadFromDB<Rec>({ store: 'subjects_with_assignments', pageSize: 300 });
  const localTeachers = useLoadFromDB<Rec>({ store: 'teachers', pageSize: 300 });
  const localFacilities = useLoadFromDB<Rec>({ store: 'facilities', pageSize: 200 });

  // ——— subject options ———
  const [subjectAnswer, setSubjectAnswer] = useState<SubjectOption[] | null>(null);
  useEffect(() => {
    setSubjectAnswer(classSectionId ? readCachedOptions<SubjectOption>(SUBJECT_OPTIONS_KEY, classSectionId) : null);
    if (!classSectionId || !isOnline) return undefined;
    let stale = false;
    client
      .query({
        query: GET_CLASS_TIMETABLE_SUBJECT_OPTIONS,
        variables: { classSection: classSectionId },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        const list = data?.classTimetableSubjectOptions;
        if (stale || !Array.isArray(list)) return;
        setSubjectAnswer(list);
        writeCachedOptions(SUBJECT_OPTIONS_KEY, classSectionId, list);
      })
      .catch((error: unknown) => console.error('subject options err: ', error));
    return () => {
      stale = true;
    };
  }, [classSectionId, client, isOnline]);

  const classSubjects = useMemo<SubjectOption[]>(() => {
    if (subjectAnswer) return subjectAnswer;
    return localSubjects.items
      .filter((s) => s.id)
      .map((s) => ({
        id: String(s.id),
        name: typeof s.name === 'string' ? s.name : null,
        category: typeof s.category === 'string' ? s.category : null,
        teachers: assignmentTeachers(s),
      }));
  }, [localSubjects.items, subjectAnswer]);

  const optionTeacherMap = useMemo(() => {
    // Only the server's options carry availability; the local stores' teachers have no restriction.
    return optionTeachers(subjectAnswer ?? []);
  }, [subjectAnswer]);

  const teachers = useMemo<TeacherOption[]>(() => {
    const byId = new Map<string, TeacherOption>();
    for (const t of localTeachers.items) {
      if (!t.id || t._deleted) continue;
      byId.set(String(t.id), {
        id: String(t.id),
        firstName: (t.firstName as string) ?? null,
        lastName: (t.lastName as string) ?? null,
      });
    }
    for (const subject of classSubjects) for (const t of subject.teachers ?? []) byId.set(String(t.id), t);
    return [...byId.values()];
  }, [classSubjects, localTeachers.items]);

  // ——— facility options ———
  const [facilityAnswer, setFacilityAnswer] = useState<{ list: FacilityOption[]; fresh: boolean } | null>(null);
  useEffect(() => {
    const cached = classSectionId ? readCachedOptions<FacilityOption>(FACILITY_OPTIONS_KEY, classSectionId) : null;
    setFacilityAnswer(cached ? { list: cached, fresh: false } : null);
    if (!classSectionId || !isOnline) return undefined;
    let stale = false;
    client
      .query({
        query: GET_CLASS_TIMETABLE_FACILITY_OPTIONS,
        variables: { classSection: classSectionId, excludeTimetableId: timetableId },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        const list = data?.classTimetableFacilityOptions;
        if (stale || !Array.isArray(list)) return;
        setFacilityAnswer({ list, fresh: true });
        writeCachedOptions(FACILITY_OPTIONS_KEY, classSectionId, list);
      })
      .catch((error: unknown) => console.error('facility options err: ', error));
    return () => {
      stale = true;
    };
  }, [classSectionId, client, isOnline, timetableId]);

  const facilities = useMemo<FacilityOption[]>(() => {
    if (facilityAnswer) return facilityAnswer.list;
    return localFacilities.items
      .filter((f) => f.id && !f._deleted)
      .map((f) => ({ id: String(f.id), name: typeof f.name === 'string' ? f.name : null }));
  }, [facilityAnswer, localFacilities.items]);
  const facilitiesFresh = !!facilityAnswer?.fresh;

  return {
    subjects: localSubjects.items,
    classSubjects,
    optionTeacherMap,
    teachers,
    facilities,
    facilityAnswer,
    facilitiesFresh,
  };
}
