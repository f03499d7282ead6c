/** One student's attendance over a range, with the figures of its charts and the absence run. */
import type { Identity, Services } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import { refId } from '../../sync/projection.js';
import { attendanceDay } from './rules.js';
import { ATTENDANCE, sectionFor } from './writes.js';

/** The school's limit on school days absent in a row when it has set none. */
export const DEFAULT_MAX_ABSENT_DAYS = 10;

const isLate = (r: Record<string, unknown>) => r.status === 'LATE' || (r.status === 'PRESENT' && r.late === true);

/**
 * `attendance`: the student's records with a day from start to end, both included, oldest first.
 * `stat`: the records by status — "Present" (on time), "Late" (LATE, or PRESENT and late), "Absent",
 * "Excused", "Suspended". `lateStat`: of the days the student came, "On time" and "Late".
 * `autoSuspension`: `currentConsecutive` is the run of school days absent up to the latest record
 * (a day without a record does not break it), `maxAllowed` the school's student `maxAbsentDays`,
 * `exceeded` whether the run is longer.
 */
export function studentReport(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  identity: Identity,
  studentId: string,
  start: string,
  end: string,
) {
  const { storage } = services;
  const student = storage.getRecord('students', studentId);
  if (!student || student.deleted || student.schoolId !== identity.schoolId) {
    throw notFound('There is no such student in your school.');
  }
  if (identity.role !== 'admin')
    sectionFor(services, identity, refId(student.data.classId) ?? refId(student.data.class));
  const from = attendanceDay(start);
  const to = attendanceDay(end);
  const all = storage
    .listLive({
      collection: ATTENDANCE,
      schoolId: identity.schoolId,
      where: [{ paths: ['$.student.id', '$.studentId', '$.student'], value: studentId }],
      offset: 0,
      limit: 10_000,
    })
    .items.map((r): Record<string, unknown> => ({ ...r.data, id: r.id }))
    .sort((a, b) => String(a.date).localeCompare(String(b.date)));
  const attendance = all.filter((r) => String(r.date) >= from && String(r.date) <= to);
  const count = (test: (r: Record<string, unknown>) => boolean) => attendance.filter(test).length;
  const onTime = count((r) => r.status === 'PRESENT' && !isLate(r));
  const late = count(isLate);
  let currentConsecutive = 0;
  for (let i = all.length - 1; i >= 0 && all[i].status === 'ABSENT'; i -= 1) currentConsecutive += 1;
  const settings = storage.getRecord('schools', identity.schoolId)?.data.markAttendanceSettings as
    { maxAbsentDays?: unknown } | null | undefined;
  const max = Number(settings?.maxAbsentDays);
  const maxAllowed = Number.isInteger(max) && max > 0 ? max : DEFAULT_MAX_ABSENT_DAYS;
  return {
    attendance,
    stat: [
      { name: 'Present', value: onTime },
      { name: 'Late', value: late },
      { name: 'Absent', value: count((r) => r.status === 'ABSENT') },
      { name: 'Excused', value: count((r) => r.status === 'EXCUSED') },
      { name: 'Suspended', value: count((r) => r.status === 'SUSPENDED') },
    ],
    lateStat: [
      { name: 'On time', value: onTime },
      { name: 'Late', value: late },
    ],
    autoSuspension: { currentConsecutive, maxAllowed, exceeded: currentConsecutive > maxAllowed },
  };
}
