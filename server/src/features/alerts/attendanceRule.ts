/** The attendance rule: a class section whose attendance last week fell well below its recent weeks. */
import { refId } from '../../sync/projection.js';
import { studentDirectory } from '../analytics/index.js';
import { live } from '../../shared/schoolDay.js';
import { ATTENDANCE, WEEK_MS, dayMs, pct, round1, studentOf, text, type Finding, type Place } from './alertRules.js';

export function classAttendance(place: Place): Finding[] {
  const { sections } = studentDirectory(place.storage, place.schoolId);
  const { byId } = studentDirectory(place.storage, place.schoolId);
  const from = place.nowMs - 4 * WEEK_MS;
  // Per section, per week back (0 = the last 7 days): [attended, marked]; and last week's absences by student.
  const weeks = new Map<string, number[][]>();
  const absences = new Map<string, Map<string, number>>();
  for (const r of live(place.storage, 'attendance', place.schoolId)) {
    const at = dayMs(r.data.date);
    const section = refId(r.data.class ?? r.data.classId);
    const status = text(r.data.status).toUpperCase();
    if (at === null || at < from || at >= place.nowMs || !section) continue;
    if (!['PRESENT', 'LATE', 'ABSENT'].includes(status)) continue;
    const week = Math.min(3, Math.floor((place.nowMs - at) / WEEK_MS));
    const counts = weeks.get(section) ?? [0, 1, 2, 3].map(() => [0, 0]);
    counts[week][1] += 1;
    if (status !== 'ABSENT') counts[week][0] += 1;
    weeks.set(section, counts);
    if (week === 0 && status === 'ABSENT') {
      const who = absences.get(section) ?? new Map<string, number>();
      const student = studentOf(r) ?? '';
      who.set(student, (who.get(student) ?? 0) + 1);
      absences.set(section, who);
    }
  }
  const findings: Finding[] = [];
  for (const [section, counts] of weeks) {
    const [lastAttended, lastMarked] = counts[0];
    const beforeAttended = counts[1][0] + counts[2][0] + counts[3][0];
    const beforeMarked = counts[1][1] + counts[2][1] + counts[3][1];
    if (lastMarked < ATTENDANCE.minMarksLastWeek || beforeMarked < ATTENDANCE.minMarksBefore) continue;
    const last = (100 * lastAttended) / lastMarked;
    const before = (100 * beforeAttended) / beforeMarked;
    const drop = before - last;
    if (drop < ATTENDANCE.lowDrop) continue;
    const label = sections.get(section) ?? 'A class section';
    const absent = [...(absences.get(section) ?? new Map<string, number>())].sort((a, b) => b[1] - a[1]);
    const totalAbsent = absent.reduce((n, [, days]) => n + days, 0);
    const few = absent.filter(([, days]) => days >= 3);
    const fewDays = few.reduce((n, [, days]) => n + days, 0);
    findings.push({
      rule: 'CLASS_ATTENDANCE_DECLINE',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: drop >= ATTENDANCE.highDrop ? 'HIGH' : drop >= ATTENDANCE.mediumDrop ? 'MEDIUM' : 'LOW',
      title: `${label}: attendance falling`,
      summary: `${pct(last)} attended last week against ${pct(before)} in the three weeks before.`,
      evidence: [
        { label: 'Attendance last week', value: pct(last) },
        { label: 'Attendance in the three weeks before', value: pct(before) },
        { label: 'Fall', value: `${round1(drop)} points` },
        { label: 'Absences last week', value: String(totalAbsent) },
      ],
      series: {
        title: 'Attendance by week',
        labels: ['3 weeks before', '2 weeks before', 'The week before', 'Last week'],
        data: [3, 2, 1, 0].map((w) => (counts[w][1] ? round1((100 * counts[w][0]) / counts[w][1]) : 0)),
        unit: '%',
      },
      table: absent.length
        ? {
            columns: ['Student', 'Days absent last week'],
            rows: absent.slice(0, 10).map(([id, days]) => [byId.get(id)?.name ?? 'Unknown', String(days)]),
          }
        : null,
      explanations:
        few.length > 0 && fewDays * 2 >= totalAbsent
          ? [
              {
                text: 'A few students account for most of the absences, rather than the whole class.',
                basis: `${few.length} student${few.length === 1 ? '' : 's'} missed ${fewDays} of the ${totalAbsent} days lost last week.`,
              },
            ]
          : [],
      dataNotes: [
        'Excused absences and days without a register are left out.',
        'The register says who was away, not why.',
      ],
      actions: [
        {
          text: "Go through the last week's register with the class teacher.",
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}
