import { describe, expect, it } from 'vitest';
import type { LessonNoteFileReading } from '../api/uploadLessonNoteFile';
import type { SchemeFillStatus } from '../types';
import {
  assignmentWindow,
  importInput,
  importSummary,
  levelsOfSections,
  refusedFileMessage,
  schemeFillRows,
  schemeFillWeeks,
  weeklyAssignmentTitle,
  type ImportChoice,
} from './lessonNoteImport';

const day = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);
const EARLY = day(2000, 1, 1);

describe('assignmentWindow', () => {
  // 2099-01-07 is a Wednesday, 2099-01-10 a Saturday.
  const TERM = { start: '2099-01-07', end: '2099-01-22' };
  it.each([
    [
      'week 1 of a term starting on a Wednesday opens on that Monday',
      TERM,
      1,
      day(2099, 1, 5),
      day(2099, 1, 9, 23, 59),
    ],
    [
      'a term starting on a Saturday opens on the next Monday',
      { start: '2099-01-10', end: '2099-03-20' },
      1,
      day(2099, 1, 12),
      day(2099, 1, 16, 23, 59),
    ],
    ['a later week opens a week on', TERM, 2, day(2099, 1, 12), day(2099, 1, 16, 23, 59)],
    ['a Friday after the term ends is due at the end', TERM, 3, day(2099, 1, 19), day(2099, 1, 22, 23, 59)],
  ])('%s', (_, term, week, opens, due) => {
    expect(assignmentWindow(term, week, EARLY)).toEqual({ opens, due, ended: false });
  });

  it.each([
    ['a Monday after the term ends', TERM, 4],
    ['a term without dates', { start: null, end: null }, 1],
    ['a term with only a start', { start: '2099-01-07' }, 1],
  ])('gives no window for %s', (_, term, week) => {
    expect(assignmentWindow(term, week, EARLY)).toBeNull();
  });

  it('says a week has ended once its due time is now or past', () => {
    expect(assignmentWindow(TERM, 1, day(2099, 1, 9, 23, 58))?.ended).toBe(false);
    expect(assignmentWindow(TERM, 1, day(2099, 1, 9, 23, 59))?.ended).toBe(true);
  });
});

describe('weeklyAssignmentTitle', () => {
  it.each([
    [{ weekNumber: 3, topic: '' }, 'Week 3 assignment'],
    [{ weekNumber: 3, topic: '   ' }, 'Week 3 assignment'],
    [{ weekNumber: 1, topic: null }, 'Week 1 assignment'],
    [{ weekNumber: 2, topic: '  FRACTIONS and Decimals ' }, 'Week 2 assignment: Fractions and decimals'],
  ])('%j gives "%s"', (week, title) => {
    expect(weeklyAssignmentTitle(week)).toBe(title);
  });
});

describe('refusedFileMessage', () => {
  const DOC = "Old .doc files can't be read. Open it in Word, choose Save As and pick .docx, then upload that.";
  const OTHER = 'Choose a PDF or a Word (.docx) file.';
  it.each([
    ['notes.pdf', null],
    ['NOTES.DOCX', null],
    ['notes.doc', DOC],
    ['Notes.DOC', DOC],
    ['notes.txt', OTHER],
    ['notes.docx.exe', OTHER],
    ['notes', OTHER],
  ])('%s', (name, message) => {
    expect(refusedFileMessage(name)).toBe(message);
  });
});

const question = { question: 'What is 1/2?', questionType: 'MCQ', options: ['0.2', '0.5'] };
const week = (n: number, withQuestions = true) => ({
  weekNumber: n,
  html: `<p>Week ${n}</p>`,
  topic: `topic ${n}`,
  objective: `objective ${n}`,
  assignment: { questions: withQuestions ? [question] : [] },
});
const READING: LessonNoteFileReading = {
  link: 'http://server/uploads/lesson-notes/a.docx',
  fileName: 'notes.docx',
  kind: 'Word (.docx)',
  readable: true,
  html: '<p>everything</p>',
  weeks: Array.from({ length: 12 }, (_, i) => week(i + 1, i < 2)),
  parts: [],
};
const choice = (patch: Partial<ImportChoice> = {}): ImportChoice => ({
  reading: READING,
  part: 0,
  mode: 'WEEKS',
  sections: ['s1', 's2'],
  subject: 'math',
  term: 't1',
  termInfo: { name: 'First Term', start: '2099-01-05', end: '2099-04-10' },
  unticked: new Set(),
  overwrite: false,
  now: EARLY,
  ...patch,
});

describe('importInput', () => {
  it.each([
    ['WEEKS sends twelve weeks and no whole-term text', choice(), 12, false, [1, 2]],
    ['TERM sends the whole text and no weeks', choice({ mode: 'TERM' }), 0, true, []],
    ['an unticked week carries no assignment', choice({ unticked: new Set([2]) }), 12, false, [1]],
    ['a term without dates carries no assignment', choice({ termInfo: { name: 'First Term' } }), 12, false, []],
    ['a week that has ended carries none', choice({ now: day(2099, 1, 10) }), 12, false, [2]],
    ['a reading without weeks is one whole-term note', choice({ reading: { ...READING, weeks: [] } }), 0, true, []],
  ])('%s', (_, c, weeks, termContent, assigned) => {
    const input = importInput(c);
    expect(input.weeks?.length ?? 0).toBe(weeks);
    expect('termContent' in input).toBe(termContent);
    expect(input.weeks?.filter((w) => w.assignment).map((w) => w.weekNumber) ?? []).toEqual(assigned);
  });

  it('sends the sections in the order ticked, the file as attachment and the questions as written', () => {
    const input = importInput(choice({ sections: ['s2', 's1'], overwrite: true }));
    expect(input).toMatchObject({
      classSections: ['s2', 's1'],
      subject: 'math',
      term: 't1',
      overwrite: true,
      attachment: { url: READING.link, fileName: 'notes.docx', kind: 'Word (.docx)' },
    });
    expect(input.weeks?.[0]).toEqual({
      weekNumber: 1,
      content: '<p>Week 1</p>',
      assignment: { title: 'Week 1 assignment: Topic 1', questions: [question] },
    });
  });

  it('takes the weeks of the chosen part of a file of several terms', () => {
    const reading = {
      ...READING,
      parts: [
        { label: 'First Term', termOrder: 1, weeks: [week(1)] },
        { label: 'Second Term', termOrder: 2, weeks: [week(5), week(6)] },
      ],
    };
    expect(importInput(choice({ reading, part: 1 })).weeks?.map((w) => w.weekNumber)).toEqual([5, 6]);
  });
});

describe('scheme-fill rows', () => {
  const status = (weeks: SchemeFillStatus['weeks']): SchemeFillStatus => ({ editable: true, totalWeeks: 12, weeks });
  const plan = (weekNumber: number, needsTopic: boolean, needsObjective: boolean, editable = true) => ({
    weekNumber,
    needsTopic,
    needsObjective,
    editable,
  });

  it('keeps editable weeks that lack a part, filled with what the file says for that part only', () => {
    const rows = schemeFillRows(
      [week(1), week(2), week(3), week(4), { ...week(5), topic: '', objective: '' }],
      status([
        plan(1, true, false),
        plan(2, false, true),
        plan(3, false, false),
        plan(4, true, true, false),
        plan(5, true, true),
      ]),
    );
    expect(rows).toEqual([
      { weekNumber: 1, needsTopic: true, needsObjective: false, topic: 'topic 1', objective: '', include: true },
      { weekNumber: 2, needsTopic: false, needsObjective: true, topic: '', objective: 'objective 2', include: true },
      { weekNumber: 5, needsTopic: true, needsObjective: true, topic: '', objective: '', include: false },
    ]);
    expect(schemeFillRows([week(1)], null)).toEqual([]);
  });

  it('hands over the ticked rows that still say something, trimmed', () => {
    const row = { needsTopic: true, needsObjective: true };
    expect(
      schemeFillWeeks([
        { ...row, weekNumber: 1, topic: ' Sets ', objective: '', include: true },
        { ...row, weekNumber: 2, topic: 'Graphs', objective: 'plot', include: false },
        { ...row, weekNumber: 3, topic: '  ', objective: ' ', include: true },
      ]),
    ).toEqual([{ weekNumber: 1, topic: 'Sets', objective: '' }]);
  });

  it('fills each class level of the ticked sections once, unknown sections dropped', () => {
    const options = [
      { id: 'a', classGrade: 1 },
      { id: 'b', classGrade: 1 },
      { id: 'c', classGrade: 2 },
    ];
    expect(levelsOfSections(['b', 'a', 'x', 'c'], options)).toEqual([1, 2]);
  });
});

describe('the summary after an import', () => {
  const counts = { saved: 0, skipped: 0, assignmentsCreated: 0, assignmentsSkipped: 0, assignmentNote: null };
  it.each([
    [{ skipped: 3 }, 'warning', '0 notes saved, 3 left as they were (already written).'],
    [{ saved: 1, skipped: 1 }, 'success', '1 note saved, 1 left as it was (already written).'],
    [
      { saved: 6, assignmentsCreated: 2, assignmentsSkipped: 1 },
      'success',
      '6 notes saved, 2 assignments made, 1 assignment already set.',
    ],
    [{ assignmentsCreated: 1 }, 'success', '0 notes saved, 1 assignment made.'],
  ])('%j', (patch, tone, text) => {
    expect(importSummary({ ...counts, ...patch })).toEqual({ tone, text });
  });
});
