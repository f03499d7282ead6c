/**
 * The five sections of the administrator's Analytics page that only the server can count: the gate
 * and its absence texts, students' own learning, house points, interhouse sports, and families.
 * Each reads the school's records within the filter's days and writes nothing.
 */
import type { Storage } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { GATE_SCANS, SMS_TEXTS } from '../attendance/index.js';
import { HOUSE_POINT_AWARDS, SCHOOL_HOUSES } from '../grades/index.js';
import { PARENT_LINKS, PARENTS } from '../people/index.js';
import { meetStandings, partsOf, SPORTS_ATHLETES, SPORTS_MEETS, SPORTS_RESULTS } from '../sports/index.js';
import { LEARNING_CONTENT } from '../teaching/index.js';
import { live } from '../../shared/schoolDay.js';
import {
  count,
  countChart,
  dayOf,
  enumLabel,
  inRange,
  percent,
  percentOf,
  studentDirectory,
  tally,
  text,
  type Best,
  type DayRange,
  type Section,
} from './sectionParts.js';

/** Students' lessons opened and quizzes taken in the student app, kept on the server only. */
export const LEARNING_ACTIVITY = 'learning_activity';

export const ONLINE_SECTION_KEYS = ['gate', 'learning', 'points', 'sports', 'family'] as const;

interface Place {
  storage: Storage;
  schoolId: string;
  range: DayRange;
}

const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const within = (place: Place, collection: string, dateField: string) =>
  live(place.storage, collection, place.schoolId).filter((r) => inRange(r.data[dateField], place.range));
/** The first item as a best (or worst), none when the list is empty. */
const first = <T>(items: readonly T[], make: (item: T) => Best): Best[] => (items.length ? [make(items[0])] : []);

function gateSection(place: Place): Section {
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

/** Monday of a day's week, as year-month-day. */
function weekOf(day: string): string {
  const ms = Date.parse(`${day}T00:00:00Z`);
  if (!Number.isFinite(ms)) return day;
  const monday = ms - ((new Date(ms).getUTCDay() + 6) % 7) * 86_400_000;
  return new Date(monday).toISOString().slice(0, 10);
}

function learningSection(place: Place): Section {
  const { byId, onRoll } = studentDirectory(place.storage, place.schoolId);
  const activity = within(place, LEARNING_ACTIVITY, 'at');
  const lessons = activity.filter((a) => a.data.kind === 'LESSON');
  const quizzes = activity.filter((a) => a.data.kind === 'QUIZ');
  const average = (rows: typeof quizzes) =>
    rows.length ? rows.reduce((sum, q) => sum + num(q.data.score), 0) / rows.length : null;
  const learners = new Map<string, { lessons: number; quizzes: typeof quizzes }>();
  for (const a of activity) {
    const id = text(a.data.studentId);
    const entry = learners.get(id) ?? { lessons: 0, quizzes: [] };
    if (a.data.kind === 'QUIZ') entry.quizzes.push(a);
    else entry.lessons += 1;
    learners.set(id, entry);
  }
  const rows = [...learners]
    .map(([id, l]) => ({
      student: byId.get(id)?.name ?? 'Unknown',
      class: byId.get(id)?.classLabel ?? '—',
      lessons: l.lessons,
      quizzes: l.quizzes.length,
      average: percent(average(l.quizzes)),
      studentId: id,
      activity: l.lessons + l.quizzes.length,
    }))
    .sort((a, b) => b.activity - a.activity);
  const weeks = [...new Set(activity.map((a) => weekOf(dayOf(a.data.at))))].sort();
  const perWeek = (rowsOf: typeof activity) =>
    weeks.map((w) => rowsOf.filter((a) => weekOf(dayOf(a.data.at)) === w).length);
  const subjects = [...new Set(quizzes.map((q) => text(q.data.subject) || 'Other'))].sort();
  const published = live(place.storage, LEARNING_CONTENT, place.schoolId).filter(
    (c) => c.data.isPublished === true && inRange(c.data.createdAt, place.range),
  );
  return {
    key: 'learning',
    title: 'Learning Centre and self-quizzes',
    note: 'What students open and try on their own in the student app.',
    tiles: [
      { label: 'Lessons opened', value: count(lessons.length) },
      { label: 'Quizzes taken', value: count(quizzes.length) },
      { label: 'Average quiz score', value: percent(average(quizzes)) },
      {
        label: 'Students learning',
        value: count(learners.size),
        hint: `${percent(percentOf(learners.size, onRoll.length))} of students`,
        detail: 'learners',
      },
      { label: 'Content published', value: count(published.length), hint: 'Added in this period' },
    ],
    bests: first(rows, (r) => ({
      label: 'Most active learner',
      name: r.student,
      value: `${count(r.activity)} activities`,
      tone: 'best',
      studentId: r.studentId,
    })),
    charts: [
      {
        type: 'line',
        title: 'Learning by week',
        labels: weeks,
        series: [
          { label: 'Lessons opened', data: perWeek(lessons) },
          { label: 'Quizzes taken', data: perWeek(quizzes) },
        ],
      },
      {
        type: 'bar',
        title: 'Quiz average by subject',
        labels: subjects,
        series: [
          {
            label: 'Average %',
            data: subjects.map((s) => average(quizzes.filter((q) => (text(q.data.subject) || 'Other') === s)) ?? 0),
          },
        ],
      },
    ],
    details: [
      {
        key: 'learners',
        title: 'Students learning',
        columns: [
          { key: 'student', label: 'Student' },
          { key: 'class', label: 'Class' },
          { key: 'lessons', label: 'Lessons', align: 'right' },
          { key: 'quizzes', label: 'Quizzes', align: 'right' },
          { key: 'average', label: 'Quiz average', align: 'right' },
        ],
        rows: rows.map(({ activity: _, ...row }) => row),
      },
    ],
  };
}

function pointsSection(place: Place): Section {
  const houses = live(place.storage, SCHOOL_HOUSES, place.schoolId);
  const names = new Map(houses.map((h) => [h.id, text(h.data.name) || 'House']));
  const awards = within(place, HOUSE_POINT_AWARDS, 'at');
  const given = awards.filter((a) => num(a.data.amount) > 0);
  const taken = awards.filter((a) => num(a.data.amount) < 0);
  const standings = houses
    .map((h) => ({ id: h.id, name: names.get(h.id)!, points: num(h.data.housePoints) }))
    .sort((a, b) => b.points - a.points);
  const inPeriod = (id: string) =>
    awards.filter((a) => refId(a.data.house) === id).reduce((s, a) => s + num(a.data.amount), 0);
  return {
    key: 'points',
    title: 'Student points and games',
    note: 'House points given and taken away, and the standing of each house.',
    tiles: [
      { label: 'Houses', value: count(houses.length) },
      { label: 'Points given', value: count(given.reduce((s, a) => s + num(a.data.amount), 0)), detail: 'awards' },
      {
        label: 'Points taken away',
        value: count(Math.abs(taken.reduce((s, a) => s + num(a.data.amount), 0))),
        tone: taken.length ? 'amber' : null,
      },
      { label: 'Point awards', value: count(awards.length), detail: 'awards' },
    ],
    bests: first(standings, (h) => ({
      label: 'Leading house',
      name: h.name,
      value: `${count(h.points)} points`,
      tone: 'best',
    })),
    charts: [
      countChart(
        'bar',
        'House points',
        standings.map((h) => [h.name, h.points]),
        'Points',
      ),
      countChart(
        'bar',
        'Points in this period by house',
        standings.map((h) => [h.name, inPeriod(h.id)]),
        'Points',
      ),
    ],
    details: [
      {
        key: 'awards',
        title: 'House point awards',
        columns: [
          { key: 'house', label: 'House' },
          { key: 'points', label: 'Points', align: 'right' },
          { key: 'reason', label: 'Reason' },
          { key: 'date', label: 'Date' },
        ],
        rows: awards.map((a) => ({
          house: names.get(refId(a.data.house) ?? '') ?? 'House',
          points: num(a.data.amount),
          reason: text(a.data.reason),
          date: dayOf(a.data.at),
        })),
      },
    ],
  };
}

function sportsSection(place: Place): Section {
  const meets = within(place, SPORTS_MEETS, 'startDate');
  const ofMeets = (collection: string) => meets.flatMap((meet) => partsOf(place.storage, collection, meet));
  const athletes = ofMeets(SPORTS_ATHLETES);
  const results = ofMeets(SPORTS_RESULTS);
  // Points come from the meets' own standings: each meet scores its results by its points table.
  const pointsByHouse = new Map<string, number>();
  for (const meet of meets) {
    for (const row of meetStandings(place.storage, meet)) {
      pointsByHouse.set(row.house.id, (pointsByHouse.get(row.house.id) ?? 0) + row.totalPoints);
    }
  }
  const schoolHouses = live(place.storage, SCHOOL_HOUSES, place.schoolId);
  const houses = schoolHouses.map((h) => text(h.data.name) || 'House');
  const points = schoolHouses.map((h) => pointsByHouse.get(h.id) ?? 0);
  const athletesOf = (houseId: string) => athletes.filter((a) => refId(a.data.houseId) === houseId).length;
  const ranked = houses.map((h, i) => [h, points[i]] as [string, number]).sort((a, b) => b[1] - a[1]);
  return {
    key: 'sports',
    title: 'Interhouse sports',
    note: 'Meets held, athletes entered and the points each house won.',
    tiles: [
      { label: 'Sports meets', value: count(meets.length), detail: 'meets' },
      { label: 'Athletes', value: count(new Set(athletes.map((a) => text(a.data.studentId))).size) },
      { label: 'Results recorded', value: count(results.length) },
    ],
    bests:
      ranked[0] && ranked[0][1] > 0
        ? first(ranked, ([name, n]) => ({ label: 'Top house', name, value: `${count(n)} points`, tone: 'best' }))
        : [],
    charts: [
      countChart(
        'bar',
        'Sports points by house',
        houses.map((h, i) => [h, points[i]]),
        'Points',
      ),
      countChart(
        'bar',
        'Athletes by house',
        schoolHouses.map((h, i) => [houses[i], athletesOf(h.id)]),
        'Athletes',
      ),
    ],
    details: [
      {
        key: 'meets',
        title: 'Sports meets',
        columns: [
          { key: 'name', label: 'Meet' },
          { key: 'date', label: 'Date' },
          { key: 'status', label: 'Status' },
        ],
        rows: meets.map((m) => ({
          name: text(m.data.name) || 'Sports meet',
          date: dayOf(m.data.startDate),
          status: enumLabel(m.data.status),
        })),
      },
    ],
  };
}

function familySection(place: Place): Section {
  const { byId, onRoll } = studentDirectory(place.storage, place.schoolId);
  const parents = live(place.storage, PARENTS, place.schoolId);
  const links = live(place.storage, PARENT_LINKS, place.schoolId);
  const active = links.filter((l) => l.data.status === 'ACTIVE');
  const pending = links.filter((l) => l.data.status === 'PENDING');
  const parentName = new Map(parents.map((p) => [p.id, text(p.data.name) || 'Parent']));
  const linked = new Set(active.map((l) => text(l.data.studentId)));
  const onRollLinked = onRoll.filter((s) => linked.has(s.id)).length;
  const childrenOf = (id: string) => active.filter((l) => text(l.data.parentId) === id).length;
  const joined = parents.filter((p) => inRange(p.data.createdAt, place.range));
  const linkRow = (l: (typeof links)[number]) => ({
    parent: parentName.get(text(l.data.parentId)) ?? 'Parent',
    student: byId.get(text(l.data.studentId))?.name ?? 'Unknown',
    relationship: enumLabel(l.data.relationship),
    studentId: text(l.data.studentId) || null,
  });
  return {
    key: 'family',
    title: 'Parents, website and social',
    note: 'Parents on the parent app, their links to students, and how many joined in this period.',
    tiles: [
      { label: 'Parents', value: count(parents.length), detail: 'parents' },
      { label: 'Joined in this period', value: count(joined.length) },
      {
        label: 'Students with a parent linked',
        value: count(onRollLinked),
        hint: `${percent(percentOf(onRollLinked, onRoll.length))} of students`,
      },
      {
        label: 'Links waiting',
        value: count(pending.length),
        tone: pending.length ? 'amber' : null,
        detail: 'pending',
      },
    ],
    bests: [],
    charts: [
      countChart('doughnut', 'Parent links by status', tally(links.map((l) => enumLabel(l.data.status))), 'Links'),
      countChart('bar', 'Links by relationship', tally(active.map((l) => enumLabel(l.data.relationship))), 'Links'),
    ],
    details: [
      {
        key: 'parents',
        title: 'Parents',
        columns: [
          { key: 'parent', label: 'Parent' },
          { key: 'children', label: 'Children linked', align: 'right' },
          { key: 'status', label: 'Status' },
        ],
        rows: parents.map((p) => ({
          parent: parentName.get(p.id),
          children: childrenOf(p.id),
          status: enumLabel(p.data.status),
        })),
      },
      {
        key: 'pending',
        title: 'Parent links waiting',
        columns: [
          { key: 'parent', label: 'Parent' },
          { key: 'student', label: 'Student' },
          { key: 'relationship', label: 'Relationship' },
        ],
        rows: pending.map(linkRow),
      },
    ],
  };
}

const BUILDERS: Record<(typeof ONLINE_SECTION_KEYS)[number], (place: Place) => Section> = {
  gate: gateSection,
  learning: learningSection,
  points: pointsSection,
  sports: sportsSection,
  family: familySection,
};

/** The online sections in page order, without the keys the page counts itself. */
export function onlineSections(place: Place, exclude: readonly string[]): Section[] {
  return ONLINE_SECTION_KEYS.filter((key) => !exclude.includes(key)).map((key) => BUILDERS[key](place));
}
