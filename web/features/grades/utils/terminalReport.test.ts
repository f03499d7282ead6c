import { describe, expect, it } from 'vitest';
import { DEFAULT_CASS_SCORE_POLICY, DEFAULT_GRADE_SCALE } from '@qen/contract';
import {
  buildSubjectRows,
  buildTraitTable,
  cardTotals,
  cassColumnCount,
  cassColumnHeads,
  cassHeadsOver,
  cassNote,
  describeNotEntered,
  formatAttendance,
  nextTermStart,
  percentText,
  reportCardClassLabel,
  schoolDaysInTerm,
  termHeading,
  type ReportGrade,
  type TerminalReportData,
} from './terminalReport';
import {
  cardPreferences,
  cellKind,
  detailValue,
  gradeSystemRows,
  progressColour,
  reportStyleOf,
  showsBehaviouralNote,
} from './reportCardLayout';

const CA1 = { id: 'ca1', name: 'First CA', percentage: 20 };
const CA2 = { id: 'ca2', name: 'Second CA', percentage: 20 };
const EXAM = { id: 'exam', name: 'Exam', percentage: 60 };
const TERM = { id: 't1', name: 'first term', start: '2025-09-08', end: '2025-11-28', cass: [CA1, CA2, EXAM] };
const MATHS = { id: 'm', name: 'mathematics' };
const ENGLISH = { id: 'e', name: 'english language' };

const grade = (
  subject: ReportGrade['subject'],
  cass: ReportGrade['cass'],
  percentage: unknown,
  cassStatus?: string,
) => ({
  subject,
  cass,
  percentage,
  cassStatus,
});

const reportOf = (grades: ReportGrade[], term = TERM): TerminalReportData => ({ grades, term });
const rowsOf = (report: TerminalReportData, columns = 3, policy: unknown = DEFAULT_CASS_SCORE_POLICY) =>
  buildSubjectRows(report, columns, DEFAULT_GRADE_SCALE, policy);

describe('subject rows', () => {
  it('scores each component, totals the subject and grades it, sorted by subject name', () => {
    const rows = rowsOf(
      reportOf([
        grade(MATHS, CA1, 50),
        grade(MATHS, CA2, 75),
        grade(MATHS, EXAM, 80),
        grade(ENGLISH, CA1, 100),
        grade(ENGLISH, CA2, 100),
        grade(ENGLISH, EXAM, 100),
      ]),
    );
    expect(rows.map((r) => [r.name, r.cells, r.total, r.grade, r.remark])).toEqual([
      ['English Language', ['20', '20', '60'], 100, 'A', 'Excellent'],
      ['Mathematics', ['10', '15', '48'], 73, 'A', 'Excellent'],
    ]);
    expect(cardTotals(rows)).toEqual({ scored: 173, obtainable: 200, percentage: 87 });
  });

  it('shows an absent and an excused component as ABS and EX, and the note names both', () => {
    const rows = rowsOf(
      reportOf([grade(MATHS, CA1, 0, 'ABSENT'), grade(MATHS, CA2, 0, 'EXCUSED'), grade(MATHS, EXAM, 50)]),
    );
    expect(rows[0].cells).toEqual(['ABS', 'EX', '30']);
    expect(cassNote(rows).lines[0]).toBe('ABS: absent · EX: excused');
  });

  it('names a subject whose excused component was left out in the rescaled line, and puts the not-entered warning last', () => {
    const rows = rowsOf(
      reportOf([
        grade(MATHS, CA1, 50),
        grade(MATHS, CA2, 0, 'EXCUSED'),
        grade(MATHS, EXAM, 50),
        grade(ENGLISH, CA1, 50),
        grade(ENGLISH, CA2, 50),
      ]),
      3,
      { ...DEFAULT_CASS_SCORE_POLICY, excused: 'LEAVE_OUT' },
    );
    const note = cassNote(rows);
    expect(note.lines).toEqual(['EX: excused', 'Total worked out from the scores that count: Mathematics.']);
    expect(note.warning).toBe('Not entered: English Language (Exam).');
    expect(rows.find((r) => r.name === 'Mathematics')).toMatchObject({ total: 50, rescaled: true });
  });

  it('gives an empty table and zero totals for a report with no grades', () => {
    for (const report of [reportOf([]), { term: TERM }, { grades: null }]) {
      const rows = rowsOf(report);
      expect(rows).toEqual([]);
      expect(cardTotals(rows)).toEqual({ scored: 0, obtainable: 0, percentage: 0 });
      expect(percentText(cardTotals(rows).percentage)).toBe('');
      expect(cassNote(rows)).toEqual({ lines: [], warning: null });
    }
  });

  it('fills a fourth column the term has no component for with "—", headed "CASS 4"', () => {
    const report: TerminalReportData = {
      ...reportOf([grade(MATHS, CA1, 50), grade(MATHS, CA2, 50), grade(MATHS, EXAM, 50)]),
      school: { educationSystem: { cassPercentages: [10, 10, 20, 60] } },
    };
    const columns = cassColumnCount(report);
    expect(columns).toBe(4);
    expect(cassColumnHeads(columns, report.term)).toEqual(['First CA', 'Second CA', 'Exam', 'CASS 4']);
    expect(rowsOf(report, columns)[0].cells).toEqual(['10', '10', '30', '—']);
  });

  it.each([
    ['a score given as text', grade(MATHS, EXAM, '80'), '48'],
    ['a score above 100', grade(MATHS, EXAM, 150), '60'],
    ['a negative score', grade(MATHS, EXAM, -20), '0'],
    ['a score that is not a number', grade(MATHS, EXAM, 'eighty'), '0'],
    ['a lower-case status', grade(MATHS, EXAM, 0, 'absent'), 'ABS'],
  ])('reads %s', (_, g, cell) => {
    expect(rowsOf(reportOf([g]))[0].cells[2]).toBe(cell);
  });

  it('leaves out grades naming no subject, and counts none for a grade naming no component', () => {
    const rows = rowsOf(
      reportOf([grade(null, CA1, 90), grade(undefined, CA1, 90), grade(MATHS, null, 90), grade(MATHS, EXAM, 50)]),
    );
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatchObject({ name: 'Mathematics', cells: ['—', '—', '30'], total: 30 });
  });

  it('counts the first of two grades for one subject and component', () => {
    expect(rowsOf(reportOf([grade(MATHS, EXAM, 50), grade(MATHS, EXAM, 100)]))[0].cells[2]).toBe('30');
  });

  it('totals a term without components from the components its grades name', () => {
    const rows = rowsOf(reportOf([grade(MATHS, CA1, 50), grade(MATHS, EXAM, 50)], { ...TERM, cass: [] }), 0);
    expect(rows[0]).toMatchObject({ cells: ['10', '30'], total: 40 });
  });

  it.each([
    ['the term’s components', TERM, ['First CA', 'Second CA', 'Exam']],
    ['the components its grades name', { ...TERM, cass: [] }, ['CASS 1', 'CASS 2']],
  ])('heads every CASS cell without the education system’s weights, the cells being %s', (_, term, heads) => {
    const report = reportOf([grade(MATHS, CA1, 50), grade(MATHS, EXAM, 50)], term);
    const rows = rowsOf(report, cassColumnCount(report));
    expect(cassHeadsOver(0, rows, term)).toEqual(heads);
    expect(rows[0].cells).toHaveLength(heads.length);
    expect(cassHeadsOver(0, [], term)).toEqual([]);
  });

  it('takes the comment of the first grade and the teacher by subject', () => {
    const rows = buildSubjectRows(
      reportOf([{ ...grade(MATHS, CA1, 50), comment: 'Good effort' }, grade(MATHS, EXAM, 50)]),
      3,
      DEFAULT_GRADE_SCALE,
      null,
      (id) => (id === 'm' ? 'grace ADEBAYO' : ''),
    );
    expect(rows[0]).toMatchObject({ comment: 'Good effort', teacherName: 'Grace Adebayo' });
  });
});

describe('attendance and school days', () => {
  it.each([
    ['45 present, 5 absent', { daysPresent: 45, daysAbsent: 5 }, null, '45/50 days (90%)'],
    ['45 present alone', { daysPresent: 45 }, null, '45/45 days (100%)'],
    ['0 present with 59 school days', { daysPresent: 0 }, 59, '0/59 days (0%)'],
    ['0 present with neither', { daysPresent: 0 }, null, '0'],
    ['a total given', { daysPresent: 40, daysAbsent: 2, totalDays: 50 }, 59, '40/50 days (80%)'],
    ['counts as text', { daysPresent: '30', totalDays: '40' }, null, '30/40 days (75%)'],
    ['no attendance', null, 59, ''],
  ])('%s', (_, attendance, schoolDays, expected) => {
    expect(formatAttendance(attendance as never, schoolDays)).toBe(expected);
  });

  it.each([
    ['81 days', { start: '2025-01-01', end: '2025-03-23' }, 59],
    ['7 days', { start: '2025-01-01T00:00:00Z', end: '2025-01-08T00:00:00Z' }, 5],
    ['no start', { end: '2025-03-23' }, null],
    ['no end', { start: '2025-01-01', end: '' }, null],
    ['an unreadable end', { start: '2025-01-01', end: 'soon' }, null],
    ['an end before the start', { start: '2025-03-01', end: '2025-01-01' }, null],
  ])('school days of a term of %s', (_, term, expected) => {
    expect(schoolDaysInTerm(term)).toBe(expected);
  });
});

describe('labels and settings', () => {
  it.each([
    [{ reportCardSettings: { style: 'MODERN' } }, 'MODERN'],
    [{ reportCardSettings: { style: 'COMPACT' } }, 'COMPACT'],
    [{ reportCardSettings: {} }, 'CLASSIC'],
    [{ reportCardSettings: { style: 'FANCY' } }, 'CLASSIC'],
    [{ reportCardSettings: { style: 'modern' } }, 'CLASSIC'],
    [{}, 'CLASSIC'],
    [null, 'CLASSIC'],
  ])('the style of %j is %s', (preferences, style) => {
    expect(reportStyleOf(preferences)).toBe(style);
  });

  it('shows the behavioural note unless it is switched off under either spelling', () => {
    expect(showsBehaviouralNote({})).toBe(true);
    expect(showsBehaviouralNote({ showBehavioralNote: false })).toBe(false);
    expect(showsBehaviouralNote({ showBehaviouralNote: false })).toBe(false);
    expect(showsBehaviouralNote({ showBehavioralNote: true, showBehaviouralNote: false })).toBe(true);
  });

  it('fills missing preference groups and drops malformed key rows', () => {
    const prefs = cardPreferences({
      remarksSettings: 'yes',
      ratingKeys: [['5', 'Excellent'], 'x', ['1']],
      grading: null,
    });
    expect(prefs.remarksSettings).toEqual({});
    expect(prefs.grading).toEqual({});
    expect(prefs.attendanceSettings).toEqual({});
    expect(prefs.ratingKeys).toEqual([['5', 'Excellent']]);
    expect(cardPreferences(undefined).ratingKeys).toEqual([]);
    expect(gradeSystemRows([['70 - 100', 'A', 'Excellent'], 'A', ['0 - 69'], null, ['60 - 69', 'B']])).toEqual([
      ['70 - 100', 'A', 'Excellent'],
      ['60 - 69', 'B', ''],
    ]);
    expect(gradeSystemRows('A')).toEqual([]);
  });

  it('builds a trait table of the switched-on fields in the values’ order, blank when unrated', () => {
    const table = buildTraitTable(
      { showLeadershipSkills: true, showHonesty: true, showNeatness: false },
      { __typename: 'Traits', honesty: 4, neatness: 5, leadershipSkills: null, respect: 3 },
      'Affective Areas',
    );
    expect(table).toEqual({
      heading: 'Affective Areas',
      rows: [
        ['Honesty', '4'],
        ['Leadership Skills', ''],
      ],
    });
    expect(buildTraitTable(undefined, { honesty: 4 }, 'X').rows).toEqual([]);
  });

  it.each([
    [{ section: 'A', class: { name: 'JSS 1' } }, 'JSS 1 A'],
    [{ section: '', class: { name: 'jss 2' } }, 'Jss 2'],
    [{ section: 'B', class: { name: '' } }, ''],
    [null, ''],
  ])('the class label of %j is "%s"', (section, label) => {
    expect(reportCardClassLabel(section)).toBe(label);
  });

  it('describes scores not entered with title-cased subjects, marking only the pending one', () => {
    expect(
      describeNotEntered([
        { subjectName: 'basic science', cassName: 'Exam', pending: false },
        { subjectName: 'english language', cassName: 'First CA', pending: true },
      ]),
    ).toBe('Basic Science: Exam, English Language: First CA (waiting for review)');
    expect(describeNotEntered([])).toBe('');
  });

  it.each([
    [12, '12'],
    [0, ''],
    ['female', 'Female'],
    ['DMC/2025/060', 'DMC/2025/060'],
    ['JSS 2 A', 'JSS 2 A'],
    ['  ', ''],
    [null, ''],
  ])('a detail of %j reads "%s"', (value, expected) => {
    expect(detailValue(value)).toBe(expected);
  });

  it.each([
    [72, 'bar'],
    ['https://example.test/pictures/a-long-signature-image.png', 'image'],
    ['A', 'centred'],
    ['Good work', 'text'],
  ])('a table cell of %j is drawn as %s', (value, kind) => {
    expect(cellKind(value)).toBe(kind);
  });

  it.each([
    [0, '#189fd4'],
    [-5, '#189fd4'],
    [1, '#ff0000'],
    [40, '#ff0000'],
    [41, '#ffa600'],
    [49, '#ffa600'],
    [50, 'primary'],
    [74, 'primary'],
    [75, '#189fd4'],
    [100, '#189fd4'],
  ])('a progress bar of %d is %s', (value, colour) => {
    expect(progressColour(value, 'primary')).toBe(colour);
  });

  it('heads the classic card with the term and its academic session', () => {
    expect(termHeading({ name: 'first term', session: { year: 2025 } })).toBe(
      'First Term Report 2025/2026 Academic Session',
    );
  });

  it('takes the next term’s start in the session, else nothing', () => {
    const terms = [
      { id: 'a', start: '2025-09-08' },
      { id: 'b', start: '2026-01-08T00:00:00.000Z' },
    ];
    expect(nextTermStart('a', terms)).toBe('2026-01-08');
    expect(nextTermStart('b', terms)).toBe('');
    expect(nextTermStart('x', terms)).toBe('');
  });
});
