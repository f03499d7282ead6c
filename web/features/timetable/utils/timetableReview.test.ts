import { describe, expect, it } from 'vitest';
import {
  approveAllSummary,
  conflictKey,
  conflictsOfTimetable,
  countLine,
  openConflicts,
  pageCount,
  periodMarks,
  recommendConflictWinner,
  reviewClassLabel,
  reviewQueryInput,
  reviewStats,
  sideDetailText,
  suggestionPill,
  syncBadge,
  type AvailabilityConflict,
  type ConflictSide,
  type ConflictSlot,
} from './timetableReview';

const side = (timetable: string, status: string | null, extra: Partial<ConflictSide> = {}): ConflictSide => ({
  sourceTimetable: { id: timetable, status },
  classSection: { id: `section-${timetable}`, section: 'A', class: { name: 'JSS 1' } },
  ...extra,
});

const slot = (existing: ConflictSide, incoming: ConflictSide, day = 'MONDAY', period = 2): ConflictSlot => ({
  day,
  period,
  existing,
  incoming,
});

const conflict = (teacher: string, ...slots: ConflictSlot[]): AvailabilityConflict => ({
  id: `conflict-${teacher}`,
  teacher: { id: teacher, firstName: 'Grace', lastName: 'Obi' },
  conflictSlots: slots,
});

describe('recommendConflictWinner', () => {
  it.each([
    ['both pending', 'PENDING', 'PENDING', null, null],
    ['existing approved, incoming pending', 'APPROVED', 'PENDING', 'existing', 'high'],
    ['both approved', 'APPROVED', 'APPROVED', null, null],
    ['existing pending, incoming approved', 'PENDING', 'APPROVED', 'incoming', 'medium'],
    ['existing disapproved, incoming approved', 'DISAPPROVED', 'APPROVED', 'incoming', 'high'],
    ['an unknown status counts nothing', 'ARCHIVED', null, null, null],
  ])('%s', (_, existing, incoming, recommended, confidence) => {
    const s = slot(side('t1', existing), side('t2', incoming));
    const suggestion = recommendConflictWinner(s, { queue: [conflict('teacher', s)] });
    expect(suggestion.recommended).toBe(recommended);
    expect(suggestion.confidence).toBe(confidence);
  });

  it('gives the reasons existing side first', () => {
    const s = slot(side('t1', 'DISAPPROVED'), side('t2', 'APPROVED'));
    expect(recommendConflictWinner(s, { queue: [] }).reasons).toEqual([
      'Existing booking was DISAPPROVED — unlikely to be the right claim.',
      'Incoming booking is already APPROVED.',
    ]);
  });

  it('takes three from both sides when they name one facility for different classes', () => {
    const lab = { id: 'lab', name: 'Lab' };
    const s = slot(side('t1', 'APPROVED', { facility: lab }), side('t2', 'PENDING', { facility: lab }));
    const suggestion = recommendConflictWinner(s, { queue: [conflict('teacher', s)] });
    // Both lose three, so the difference stays 4.
    expect(suggestion).toEqual({
      recommended: 'existing',
      confidence: 'high',
      reasons: [
        'Existing booking is already APPROVED.',
        "Existing booking's facility (Lab) is also double-booked elsewhere at the same time.",
        "Incoming booking's facility (Lab) is also double-booked elsewhere at the same time — keeping it would leave a second conflict.",
      ],
    });
  });

  it('finds a facility taken in another teacher’s slot at the same time, and ignores other times and one class', () => {
    const hall = { id: 'hall' };
    const incoming = side('t2', 'PENDING', { facility: hall });
    const s = slot(side('t1', 'PENDING'), incoming);
    const elsewhere = slot(side('t3', 'PENDING', { facility: hall }), side('t4', 'PENDING'));
    const laterSameHall = slot(side('t5', 'PENDING', { facility: hall }), side('t6', 'PENDING'), 'MONDAY', 3);
    const sameClass = slot(
      side('t7', 'PENDING', { facility: hall, classSection: incoming.classSection }),
      side('t8', 'PENDING'),
    );

    const taken = recommendConflictWinner(s, { queue: [conflict('a', s), conflict('b', elsewhere)] });
    expect(taken.recommended).toBe('existing');
    expect(taken.reasons).toContain(
      "Incoming booking's facility (unknown) is also double-booked elsewhere at the same time — keeping it would leave a second conflict.",
    );
    const free = recommendConflictWinner(s, { queue: [conflict('a', s), conflict('b', laterSameHall, sameClass)] });
    expect(free).toEqual({ recommended: null, confidence: null, reasons: [] });
  });
});

describe('suggestionPill', () => {
  it.each([
    ['existing', { recommended: 'existing', confidence: 'high', reasons: [] }, '💡 Suggested'],
    ['incoming', { recommended: 'incoming', confidence: 'medium', reasons: [] }, '💡 Suggested (weak)'],
    ['existing', { recommended: 'incoming', confidence: 'high', reasons: [] }, null],
    ['existing', { recommended: null, confidence: null, reasons: [] }, null],
  ] as const)('%s side of %j', (name, suggestion, pill) => {
    expect(suggestionPill(name, suggestion)).toBe(pill);
  });
});

describe('the conflict queue', () => {
  const a = slot(side('t1', 'APPROVED'), side('t2', 'PENDING'), 'MONDAY', 2);
  const b = slot(side('t3', 'PENDING'), side('t2', 'PENDING'), 'TUESDAY', 0);
  const c = slot(side('t4', 'PENDING'), side('t5', 'PENDING'), 'MONDAY', 2);
  const list = [conflict('grace', a, b), conflict('musa', c)];

  it.each([
    ['nothing resolved', [], ['grace', 'musa'], 3],
    ['one slot of a teacher', [conflictKey('grace', 'MONDAY', 2)], ['grace', 'musa'], 2],
    ['the same day and period of another teacher stays', [conflictKey('musa', 'MONDAY', 2)], ['grace'], 2],
    [
      'every slot of a teacher drops the teacher',
      [conflictKey('grace', 'MONDAY', 2), conflictKey('grace', 'TUESDAY', 0)],
      ['musa'],
      1,
    ],
  ])('%s', (_, resolved, teachers, total) => {
    const { queue, totalConflicts } = openConflicts(list, new Set(resolved));
    expect(queue.map((entry) => entry.teacher.id)).toEqual(teachers);
    expect(totalConflicts).toBe(total);
  });

  it('keeps for one timetable the slots where it is either side', () => {
    expect(conflictsOfTimetable(list, 't2').map((entry) => entry.conflictSlots)).toEqual([[a, b]]);
    expect(conflictsOfTimetable(list, 't5').map((entry) => entry.teacher.id)).toEqual(['musa']);
    expect(conflictsOfTimetable(list, 'none')).toEqual([]);
  });

  it.each([
    [{}, '—'],
    [{ subject: { id: 's', name: 'Maths' }, facility: { id: 'f', name: 'Lab' } }, 'Maths · Lab'],
    [{ subject: { id: 's', name: 'Maths' }, timeStart: '08:00 AM', timeEnd: '08:40 AM' }, 'Maths · 08:00 AM–08:40 AM'],
  ])('describes a side %j as %s', (value, text) => {
    expect(sideDetailText(value)).toBe(text);
  });
});

describe('periodMarks', () => {
  it.each([
    [
      'a period added marks the school’s grid',
      [{ day: 'MONDAY', kind: 'PERIOD_ADDED', period: 4 }],
      'next',
      [['MONDAY-4', 'new']],
    ],
    ['…and nothing on the timetable’s own grid', [{ day: 'MONDAY', kind: 'PERIOD_ADDED', period: 4 }], 'previous', []],
    [
      '…unless the change names a previous period',
      [{ day: 'MONDAY', kind: 'PERIOD_ADDED', period: 4, previousPeriod: 3 }],
      'previous',
      [['MONDAY-3', 'new']],
    ],
    ['a day added marks new', [{ day: 'FRIDAY', kind: 'DAY_ADDED', period: 0 }], 'next', [['FRIDAY-0', 'new']]],
    [
      'a time change marks changed on both sides',
      [{ day: 'TUESDAY', kind: 'TIME_CHANGED', period: 1, previousPeriod: 2 }],
      'previous',
      [['TUESDAY-2', 'changed']],
    ],
    [
      'new wins over changed for one period',
      [
        { day: 'MONDAY', kind: 'PERIOD_ADDED', period: 1 },
        { day: 'MONDAY', kind: 'TIME_CHANGED', period: 1 },
      ],
      'next',
      [['MONDAY-1', 'new']],
    ],
  ])('%s', (_, changes, sideName, marks) => {
    const found = periodMarks(
      changes.map((change) => ({ message: '', ...change })),
      sideName as 'previous' | 'next',
    );
    expect([...found]).toEqual(marks);
  });
});

describe('reviewClassLabel', () => {
  const names = ['JSS 1', 'JSS 2', 'JSS 3'];
  it.each([
    [{ section: 'A', class: { name: 'x', class: 1, status: 'ACTIVE' } }, 'JSS 2 — A'],
    [{ section: 'B', class: { classNum: 0 } }, 'JSS 1 — B'],
    [{ section: 'C', class: { class: 2, status: 'RETIRED' } }, 'JSS 3 — C (graduated)'],
    [{ class: { class: 0 } }, 'JSS 1'],
    [null, 'Unknown class'],
    [{ section: 'A', class: null }, 'Unknown class — A'],
  ])('%j reads %s', (klass, label) => {
    expect(reviewClassLabel(klass, names)).toBe(label);
  });
});

describe('approveAllSummary', () => {
  it.each([
    [{ approved: 1, blocked: 1, failed: 1 }, false, '1 approved, 1 blocked by teacher clashes, 1 failed.'],
    [{ approved: 3, blocked: 0, failed: 0 }, true, '3 approved.'],
    [{ approved: 0, blocked: 0, failed: 2 }, false, '0 approved, 2 failed.'],
    [{ approved: 2, blocked: 1, failed: 0 }, false, '2 approved, 1 blocked by teacher clashes.'],
  ])('%j', (tally, ok, text) => {
    expect(approveAllSummary(tally)).toEqual({ ok, text });
  });
});

describe('the list', () => {
  it.each([
    ['ALL', 'ALL', {}],
    ['PENDING', 'ALL', { status: 'PENDING' }],
    ['ALL', 'CONFLICT', { syncStatus: 'CONFLICT' }],
  ] as const)('status %s and sync %s send %j', (status, sync, filters) => {
    expect(reviewQueryInput('school', status, sync, 2)).toEqual({
      school: 'school',
      page: 2,
      limit: 20,
      sortBy: 'updatedAt',
      sortOrder: 'DESC',
      ...filters,
    });
  });

  it('counts the page against the server’s total', () => {
    const page = [
      { status: 'PENDING', syncStatus: 'CONFLICT' },
      { status: 'APPROVED' },
      { status: null },
      { status: 'DISAPPROVED', syncStatus: 'SYNCED' },
    ];
    expect(reviewStats(page, 45)).toEqual({ total: 45, pending: 2, approved: 1, disapproved: 1, conflicts: 1 });
    expect(reviewStats(page.slice(1, 2), 45)).toEqual({
      total: 45,
      pending: 0,
      approved: 1,
      disapproved: 0,
      conflicts: 0,
    });
  });

  it.each([
    [true, 3, 30, 'Loading…'],
    [false, 1, 1, '1 of 1 timetable'],
    [false, 20, 21, '20 of 21 timetables'],
    [false, 0, 0, '0 of 0 timetables'],
  ])('count line loading %s, %i of %i', (loading, shown, total, text) => {
    expect(countLine(loading, shown, total)).toBe(text);
  });

  it.each([
    [0, 1],
    [20, 1],
    [21, 2],
    [45, 3],
  ])('%i timetables make %i pages', (total, pages) => {
    expect(pageCount(total)).toBe(pages);
  });

  it.each([
    ['ADMIN_UPDATED', 'Period changes waiting'],
    ['CONFLICT', 'Conflict'],
    ['SYNCED', 'Synced'],
    ['SOMETHING_NEW', 'Synced'],
    [null, 'Synced'],
  ])('sync state %s reads %s', (state, badge) => {
    expect(syncBadge(state)).toBe(badge);
  });
});
