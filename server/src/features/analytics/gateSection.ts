/**
 * The Analytics page's gate section: ID cards scanned at the gate, who was late there, and the
 * absence texts sent to parents, within the filter's days.
 */
import { GATE_SCANS, SMS_TEXTS } from '../attendance/index.js';
import {
  count,
  countChart,
  dayOf,
  enumLabel,
  studentDirectory,
  tally,
  text,
  first,
  within,
  type Section,
  type Place,
} from './sectionParts.js';

export function gateSection(place: Place): Section {
  const { byId } = studentDirectory(place.storage, place.schoolId);
  const scans = within(place, GATE_SCANS, 'scannedAt');
  const texts = within(place, SMS_TEXTS, 'createdAt');
  const lateScans = scans.filter((s) => s.data.late === true);
  const studentOf = (id: unknown) => byId.get(text(id));
  const scanRow = (s: (typeof scans)[number]) => ({
    student: studentOf(s.data.studentId)?.name ?? 'Unknown',
    class: studentOf(s.data.studentId)?.classLabel ?? '—',
    direction: s.data.direction === 'OUT' ? 'Out' : 'In',
    time: text(s.data.scannedAt).slice(0, 16).replace('T', ' '),
    studentId: text(s.data.studentId) || null,
  });
  const days = [...new Set(scans.map((s) => dayOf(s.data.scannedAt)))].sort();
  const byDay = (direction: string) =>
    days.map(
      (d) => scans.filter((s) => dayOf(s.data.scannedAt) === d && (s.data.direction ?? 'IN') === direction).length,
    );
  const sent = texts.filter((t) => t.data.status === 'SENT');
  const lateCounts = tally(lateScans.map((s) => text(s.data.studentId)));
  const scanColumns = [
    { key: 'student', label: 'Student' },
    { key: 'class', label: 'Class' },
    { key: 'direction', label: 'Direction' },
    { key: 'time', label: 'Time' },
  ];
  return {
    key: 'gate',
    title: 'Gate scans and absence texts',
    note: 'ID cards scanned at the gate and the texts sent to parents about absences.',
    tiles: [
      { label: 'Gate scans', value: count(scans.length), detail: 'scans' },
      {
        label: 'Students scanned',
        value: count(new Set(scans.map((s) => text(s.data.studentId))).size),
        hint: 'Came through the gate',
      },
      {
        label: 'Late at the gate',
        value: count(lateScans.length),
        tone: lateScans.length ? 'amber' : null,
        detail: 'late',
      },
      { label: 'Absence texts sent', value: count(sent.length), detail: 'texts' },
      {
        label: 'Texts not delivered',
        value: count(texts.length - sent.length),
        tone: texts.length > sent.length ? 'red' : null,
      },
    ],
    bests: first(lateCounts, ([id, n]) => ({
      label: 'Most often late at the gate',
      name: studentOf(id)?.name ?? 'Unknown',
      value: `${count(n)} times`,
      tone: 'worst',
      studentId: id || null,
    })),
    charts: [
      {
        type: 'bar',
        title: 'Gate scans by day',
        labels: days,
        series: [
          { label: 'In', data: byDay('IN') },
          { label: 'Out', data: byDay('OUT') },
        ],
      },
      countChart('doughnut', 'Absence texts by kind', tally(texts.map((t) => enumLabel(t.data.kind))), 'Texts'),
    ],
    details: [
      { key: 'scans', title: 'Gate scans', columns: scanColumns, rows: scans.map(scanRow) },
      { key: 'late', title: 'Late at the gate', columns: scanColumns, rows: lateScans.map(scanRow) },
      {
        key: 'texts',
        title: 'Absence texts',
        columns: [
          { key: 'student', label: 'Student' },
          { key: 'kind', label: 'Kind' },
          { key: 'status', label: 'Status' },
          { key: 'sent', label: 'Sent' },
        ],
        rows: texts.map((t) => ({
          student: text(t.data.studentName) || 'Unknown',
          kind: enumLabel(t.data.kind),
          status: enumLabel(t.data.status),
          sent: text(t.data.createdAt).slice(0, 10),
        })),
      },
    ],
  };
}
