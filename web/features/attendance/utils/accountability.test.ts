import { describe, expect, it } from 'vitest';
import {
  accountabilityCsv,
  accountabilityFileName,
  accountabilityTiles,
  checkInMethodLabel,
  dutiesDoneCell,
  dutyNeedsAttention,
  lessonLabel,
  lessonNeedsAttention,
  lessonProof,
  rateBadge,
  type AccountabilityLesson,
  type AccountabilitySummary,
  type ReportRow,
} from './accountability';

const SUMMARY: AccountabilitySummary = {
  lessons: 6,
  present: 0,
  late: 0,
  missed: 0,
  disputed: 0,
  excused: 0,
  upcoming: 6,
  unconfirmed: 0,
  duties: 2,
  dutiesDone: 0,
  dutiesMissed: 0,
};

const lesson = (over: Partial<AccountabilityLesson> = {}): AccountabilityLesson => ({
  id: 'l1',
  status: 'PRESENT',
  late: false,
  ...over,
});

describe('the tiles', () => {
  it.each<[string, Partial<AccountabilitySummary>, Array<[string, string, boolean]>]>([
    [
      'every lesson upcoming reads 0/0',
      {},
      [
        ['0/0', 'lessons taken so far', false],
        ['0', 'missed', false],
        ['0', 'disputed by a class rep', false],
        ['0', 'late', false],
        ['0/2', 'duties done', false],
      ],
    ],
    [
      'missed and disputed lessons and a missed duty',
      { present: 2, upcoming: 1, excused: 1, missed: 1, disputed: 1, late: 1, dutiesDone: 1, dutiesMissed: 1 },
      [
        ['2/4', 'lessons taken so far', false],
        ['1', 'missed', true],
        ['1', 'disputed by a class rep', true],
        ['1', 'late', false],
        ['1/2', 'duties done · 1 missed', false],
      ],
    ],
  ])('%s', (_case, over, expected) => {
    expect(accountabilityTiles({ ...SUMMARY, ...over }).map((t) => [t.value, t.label, t.bad === true])).toEqual(
      expected,
    );
  });
});

describe('needs attention', () => {
  it.each<[string, Partial<AccountabilityLesson>, boolean]>([
    ['present on time with proof', { evidence: { methods: ['GEOFENCE_DEVICE'] } }, false],
    ['self-reported even on time', { evidence: { methods: ['SELF'] } }, true],
    ['late', { late: true }, true],
    ['missed', { status: 'MISSED' }, true],
    ['absent', { status: 'ABSENT' }, true],
    ['disputed', { status: 'DISPUTED' }, true],
    ['excused', { status: 'EXCUSED' }, false],
    ['a refused attempt', { checkInAttempts: [{ failed: true }] }, true],
    ['an attempt that went through', { checkInAttempts: [{ failed: false }] }, false],
  ])('a lesson %s: %s', (_case, over, expected) => {
    expect(lessonNeedsAttention(lesson(over))).toBe(expected);
  });

  it.each<[string, boolean | null, boolean]>([
    ['MISSED', false, true],
    ['COMPLETED', true, true],
    ['IN_PROGRESS', false, false],
    ['COMPLETED', null, false],
  ])('a %s duty, late %s: %s', (status, late, expected) => {
    expect(dutyNeedsAttention({ id: 'd', status, late })).toBe(expected);
  });
});

describe('the proof cell', () => {
  it.each<[string, Partial<AccountabilityLesson>, number, string[], string[]]>([
    [
      'methods with their styles; an unknown method by its code',
      { evidence: { methods: ['GEOFENCE_DEVICE', 'SELF', 'ADMIN', 'FACE_SCAN'], distanceM: 41.6 } },
      0,
      ['On grounds, own phone:ok', 'Self-reported:warn', 'Marked by admin:info', 'FACE_SCAN:ok'],
      ['42 m from school'],
    ],
    ['a rep who says no', { repConfirmation: { answer: 'NO' } }, 0, ["Rep: didn't come:bad"], []],
    ['a rep who says late', { repConfirmation: { answer: 'LATE' } }, 3, ['Rep: came late:ok'], []],
    ['no answer while the day counts unconfirmed', {}, 2, ['Unconfirmed:warn'], []],
    ['no answer when the day counts none', {}, 0, [], []],
    ['no answer on a missed lesson', { status: 'MISSED' }, 2, [], []],
    ['refused attempts', { checkInAttempts: [{ failed: true }, { failed: true }] }, 0, [], ['2 refused attempt(s)']],
  ])('%s', (_case, over, unconfirmed, badges, notes) => {
    const proof = lessonProof(lesson(over), unconfirmed);
    expect(proof.badges.map((b) => `${b.text}:${b.tone}`)).toEqual(badges);
    expect(proof.notes).toEqual(notes);
  });

  it('labels a known method and keeps an unknown one as its code', () => {
    expect([checkInMethodLabel('POST_QR'), checkInMethodLabel('NFC')]).toEqual(['Post code', 'NFC']);
  });

  it.each<[Partial<AccountabilityLesson>, string]>([
    [{ subject: { name: 'Maths' }, classSection: { section: 'A', class: { name: 'JSS 1' } } }, 'Maths · JSS 1 A'],
    [{ event: 'Assembly' }, 'Assembly'],
    [{}, 'Lesson'],
  ])('lesson label %#', (over, expected) => {
    expect(lessonLabel(lesson(over))).toBe(expected);
  });
});

describe('the report', () => {
  const row = (over: Partial<ReportRow> = {}): ReportRow => ({
    staff: { firstName: 'Ada', lastName: 'Obi' },
    lessons: 10,
    present: 8,
    late: 1,
    missed: 1,
    excused: 1,
    disputed: 0,
    attendanceRate: 89,
    duties: 2,
    dutiesDone: 1,
    dutiesVerified: 1,
    dutiesMissed: 1,
    flags: [],
    ...over,
  });

  it.each<[number | null, string | null]>([
    [90, '90%:ok'],
    [89, '89%:warn'],
    [75, '75%:warn'],
    [74, '74%:bad'],
    [null, null],
  ])('rate %s', (rate, expected) => {
    const badge = rateBadge(rate);
    expect(badge && `${badge.text}:${badge.tone}`).toBe(expected);
  });

  it.each<[Partial<ReportRow>, string]>([
    [{ duties: 0, dutiesDone: 0, dutiesVerified: 0 }, '—'],
    [{ duties: 3, dutiesDone: 2, dutiesVerified: 0 }, '2/3'],
    [{ duties: 3, dutiesDone: 2, dutiesVerified: 2 }, '2/3 (2 confirmed)'],
  ])('duties done %#', (over, expected) => {
    expect(dutiesDoneCell(row(over))).toBe(expected);
  });

  it('writes the CSV: bare headings, quoted cells, quotes doubled, no rate empty, formulas neutralised', () => {
    const csv = accountabilityCsv([
      row({
        staff: { firstName: '=hyperlink("x")', lastName: 'Obi' },
        attendanceRate: null,
        flags: [
          { code: 'A', message: 'Said "sick"' },
          { code: 'B', message: '-1 duties' },
        ],
      }),
      row({ staff: { firstName: 'Bola', lastName: 'Ade' } }),
    ]);
    expect(csv).toBe(
      [
        'Staff,Lessons,Present,Late,Missed,Excused,Disputed,Attendance %,Duties,Duties done,Duties confirmed,Duties missed,Flags',
        `"'=hyperlink(""x"") Obi","10","8","1","1","1","0","","2","1","1","1","Said ""sick"" | -1 duties"`,
        '"Bola Ade","10","8","1","1","1","0","89","2","1","1","1",""',
      ].join('\n'),
    );
    expect(accountabilityFileName('2026-11-15', '2026-12-15')).toBe(
      'staff-accountability-2026-11-15-to-2026-12-15.csv',
    );
  });
});
