/**
 * The demo school's School Memory: a dozen entries by the administrator and the two demo teachers
 * across the kinds, two pinned, one kept to the administrator and leads, one collected from a
 * closed control-room item, and two recurring problems (late registers in JSS 2 A, absences in exam
 * week), each with what was tried and how it turned out. The second demo teacher leads.
 */
import { DAY_MS } from '@qen/contract';
import type { Identity } from '../graphql/context.js';
import { callerName } from '../features/exams/questionSetRecords.js';
import { MEMORY_ENTRIES, MEMORY_LEADS, saveMemoryThread } from '../features/memory/index.js';
import { plainText } from '../features/memory/richText.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

export interface DemoMemoryPlace {
  schoolId: string;
  /** The first writes most entries; the second is the school's lead. */
  teacherIds: [string, string];
  today: Date;
}

export const DEMO_MEMORY_THREADS = [
  {
    key: 'late-registers-jss2a',
    title: 'Late registers in JSS 2 A',
    note: 'The morning register of JSS 2 A keeps coming in after 8:30, so absences reach parents late.',
  },
  {
    key: 'exam-week-absences',
    title: 'Absences in exam week',
    note: 'Students miss papers in exam week and have to sit them late.',
  },
] as const;

interface Seeded {
  by: 'admin' | 0 | 1;
  daysAgo: number;
  kind: string;
  title: string;
  body: string;
  tags: string[];
  result?: string;
  thread?: (typeof DEMO_MEMORY_THREADS)[number]['key'];
  pinned?: boolean;
  visibility?: 'LEADS';
  collected?: boolean;
}

const [LATE, EXAMS] = DEMO_MEMORY_THREADS.map((t) => t.key);

const ENTRIES: Seeded[] = [
  {
    by: 'admin',
    daysAgo: 120,
    kind: 'DECISION',
    title: 'Registers are marked by 8:15 every school day',
    body: '<p>Every class teacher marks the morning register by <strong>8:15</strong>. The office calls parents of absent students from 8:30.</p>',
    tags: ['attendance', 'registers'],
    pinned: true,
  },
  {
    by: 'admin',
    daysAgo: 90,
    kind: 'LESSON_LEARNED',
    title: 'Send exam timetables to parents two weeks ahead',
    body: '<p>When the timetable went out only a week ahead, several families had booked travel. Two weeks is enough notice.</p>',
    tags: ['exams', 'parents'],
    pinned: true,
  },
  {
    by: 0,
    daysAgo: 75,
    kind: 'PROBLEM',
    title: 'JSS 2 A register in after 9:00 three days running',
    body: '<p>The first lesson of JSS 2 A is in the laboratory, across the field, and the register is left until break.</p>',
    tags: ['attendance', 'registers'],
    thread: LATE,
  },
  {
    by: 0,
    daysAgo: 70,
    kind: 'INTERVENTION',
    title: 'Class rep marks the register in the form room at 8:00',
    body: '<p>The class rep marks the register on the form-room computer before the class walks to the laboratory.</p>',
    tags: ['attendance', 'registers'],
    thread: LATE,
    result: 'Registers in by 8:10 for four weeks, then slipped when the rep was ill.',
  },
  {
    by: 0,
    daysAgo: 30,
    kind: 'INCIDENT',
    title: 'JSS 2 A register missing until noon',
    body: '<p>The rep was away and nobody else marked it. Two parents were not told their children were absent.</p>',
    tags: ['attendance', 'registers'],
    thread: LATE,
  },
  {
    by: 'admin',
    daysAgo: 28,
    kind: 'DECISION',
    title: 'A second class rep for JSS 2 A',
    body: '<p>JSS 2 A gets a second rep, so someone is always there to mark the register.</p>',
    tags: ['attendance', 'registers'],
    thread: LATE,
    result: 'No late register since.',
  },
  {
    by: 1,
    daysAgo: 200,
    kind: 'PROBLEM',
    title: 'Eleven students missed the first Mathematics paper',
    body: '<p>Most had been told the paper was in the afternoon. The printed timetable and the one sent home differed.</p>',
    tags: ['exams', 'attendance'],
    thread: EXAMS,
  },
  {
    by: 1,
    daysAgo: 190,
    kind: 'INTERVENTION',
    title: 'One timetable, checked by the exams officer before it goes out',
    body: '<p>The exams officer checks the printed timetable against the one sent home, and both carry the same version date.</p>',
    tags: ['exams'],
    thread: EXAMS,
    result: 'Second term: two students missed a paper, both for illness.',
  },
  {
    by: 1,
    daysAgo: 20,
    kind: 'INCIDENT',
    title: 'Absences on the Friday of exam week',
    body: '<p>Nine students were away for the last paper of the week, most of them for a family event.</p>',
    tags: ['exams', 'attendance'],
    thread: EXAMS,
  },
  {
    by: 'admin',
    daysAgo: 60,
    kind: 'NOTE',
    title: 'Staff discipline case: keep the file in the office safe',
    body: '<p>The signed statements are in the office safe, not on the shared drive.</p>',
    tags: ['staff'],
    visibility: 'LEADS',
  },
  {
    by: 0,
    daysAgo: 45,
    kind: 'OUTCOME',
    title: 'Reading club raised JSS 1 comprehension scores',
    body: '<p>The Wednesday reading club ran for a term.</p>',
    tags: ['reading', 'academics'],
    result: 'JSS 1 comprehension average up from 54% to 63%.',
  },
  {
    by: 'admin',
    daysAgo: 14,
    kind: 'LESSON_LEARNED',
    title: 'Generator fuel ran out during the inter-house sports',
    body: '<p>The control-room item was closed once fuel came. Keep two full cans before any event on the field.</p>',
    tags: ['facilities', 'events'],
    collected: true,
  },
];

export function seedDemoMemory(storage: Storage, place: DemoMemoryPlace): void {
  const { schoolId } = place;
  storage.saveDocument(MEMORY_LEADS, schoolId, schoolId, { staffIds: [place.teacherIds[1]] });
  for (const thread of DEMO_MEMORY_THREADS) saveMemoryThread(storage, schoolId, thread);
  const authorOf = (by: Seeded['by']) => {
    const identity: Identity =
      by === 'admin'
        ? { role: 'admin', userId: schoolId, schoolId }
        : { role: 'teacher', userId: place.teacherIds[by], schoolId };
    return {
      id: identity.userId,
      model: by === 'admin' ? 'School' : 'Teacher',
      name: callerName(storage, identity),
    };
  };
  for (const entry of ENTRIES) {
    const at = new Date(place.today.getTime() - entry.daysAgo * DAY_MS).toISOString();
    const id = newId();
    storage.saveDocument(MEMORY_ENTRIES, id, schoolId, {
      kind: entry.kind,
      title: entry.title,
      body: entry.body,
      excerpt: plainText(entry.body),
      tags: entry.tags,
      result: entry.result ?? null,
      threadKey: entry.thread ?? null,
      collected: entry.collected === true,
      sourceModel: entry.collected ? 'OpsItem' : null,
      occurredAt: at,
      visibility: entry.visibility ?? 'ALL_STAFF',
      pinned: entry.pinned === true,
      author: authorOf(entry.by),
      links: entry.collected ? [{ model: 'OpsItem', id: newId(), label: 'Generator fuel for sports day' }] : [],
      history: [],
    });
  }
}
