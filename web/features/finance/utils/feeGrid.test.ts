import { describe, expect, it } from 'vitest';
import {
  ALL_CLASSES,
  billItems,
  billTotals,
  classOptions,
  columnItems,
  columnTotal,
  filterRows,
  hasDuplicateLineName,
  modelFromStructure,
  saveInput,
  saveToast,
  termFigures,
  termLabel,
  type FeeModel,
  type TermStudentRow,
} from './feeGrid';
import { nameToAdd, renameRequest, visibleFeeTypeNames } from './feeTypes';

/** A model with lines named as given and their all-classes amounts typed as given. */
function model(lines: Array<[string, string]>, dueDate = ''): FeeModel {
  const rows = lines.map(([name], i) => ({ id: `r${i}`, name }));
  const amounts = { [ALL_CLASSES]: Object.fromEntries(lines.map(([, amount], i) => [`r${i}`, amount])) };
  return { lines: rows, amounts, classColumns: [], dueDate, dirty: true };
}

const row = (over: Partial<TermStudentRow>): TermStudentRow => ({
  studentId: 's',
  studentName: 'Ada Obi',
  studentNumber: 'DMC/2026/001',
  classId: 'c1',
  items: [],
  totalAmount: 0,
  amountPaid: 0,
  balance: 0,
  status: 'UNPAID',
  adjusted: false,
  previousBalance: 0,
  ...over,
});

describe('the editing model of a structure', () => {
  it('merges lines of one name ignoring case across the columns, in order of first appearance', () => {
    const built = modelFromStructure(
      {
        defaults: [
          { name: 'Tuition', amount: 45000 },
          { name: 'Books', amount: 8000 },
        ],
        classOverrides: [
          {
            classId: 'ss1',
            items: [
              { name: 'TUITION', amount: 55000 },
              { name: 'Lab', amount: 3000 },
            ],
          },
        ],
        dueDate: '2026-10-08T00:00:00.000Z',
      },
      ['Tuition'],
    );
    expect(built.lines.map((l) => l.name)).toEqual(['Tuition', 'Books', 'Lab']);
    const [tuition, , lab] = built.lines;
    expect(built.amounts.ss1).toEqual({ [tuition.id]: '55000', [lab.id]: '3000' });
    expect(built).toMatchObject({ classColumns: ['ss1'], dueDate: '2026-10-08', dirty: false });
    expect(new Set(built.lines.map((l) => l.id)).size).toBe(3);
  });

  it('starts a structure without lines with one empty line per fee type', () => {
    const built = modelFromStructure({ defaults: [], classOverrides: [] }, ['Tuition', 'Books']);
    expect(built.lines.map((l) => l.name)).toEqual(['Tuition', 'Books']);
    expect(built.amounts).toEqual({});
    expect(built.dueDate).toBe('');
  });
});

describe('columns and the save', () => {
  it('counts a line without a name in the total but does not send it; a text that is no number counts 0', () => {
    const m = model([
      ['Tuition', '45000'],
      ['', '500'],
      ['Books', 'abc'],
      [' PTA Levy ', '2500.5'],
    ]);
    expect(columnTotal(m, ALL_CLASSES)).toBe(48000.5);
    expect(columnItems(m, ALL_CLASSES)).toEqual([
      { name: 'Tuition', amount: 45000 },
      { name: 'Books', amount: 0 },
      { name: 'PTA Levy', amount: 2500.5 },
    ]);
  });

  it.each([
    [['Tuition', 'tuition '], true],
    [['Tuition', 'Books'], false],
    [['', ' '], false],
  ])('lines %j share a name: %s', (names, duplicate) => {
    expect(hasDuplicateLineName(model(names.map((n) => [n, '1'])))).toBe(duplicate);
  });

  it.each([['Africa/Lagos'], ['America/Los_Angeles'], ['Pacific/Kiritimati']])(
    'sends the due date as midnight UTC of the day picked, in %s too',
    (zone) => {
      const saved = process.env.TZ;
      process.env.TZ = zone;
      try {
        const m = { ...model([['Tuition', '100']], '2026-09-30'), classColumns: ['jss1'] };
        m.amounts.jss1 = { r0: '120' };
        expect(saveInput(m, 't1', true)).toEqual({
          term: 't1',
          defaults: [{ name: 'Tuition', amount: 100 }],
          classOverrides: [{ classId: 'jss1', items: [{ name: 'Tuition', amount: 120 }] }],
          dueDate: '2026-09-30T00:00:00.000Z',
          apply: true,
        });
      } finally {
        process.env.TZ = saved;
      }
    },
  );

  it('sends a blank due date as null', () => {
    expect(saveInput(model([]), 't1', false).dueDate).toBeNull();
  });

  it.each([
    [{ created: 3, updated: 0, adjusted: 2, unchanged: 0 }, 'Fees applied: 3 billed, 2 left as adjusted.'],
    [{ created: 0, updated: 4, adjusted: 0, unchanged: 9 }, 'Fees applied: 4 updated.'],
    [{ created: 0, updated: 0, adjusted: 0, unchanged: 12 }, 'Fees applied. Nothing needed changing.'],
    [null, "Fee structure saved. Students' bills are unchanged until you apply it."],
  ])('after a save answering %j the toast reads %s', (applied, toast) => {
    expect(saveToast(applied)).toBe(toast);
  });
});

describe('the term’s students', () => {
  const rows = [
    row({ studentId: 'a', totalAmount: 1000, amountPaid: 400, balance: 600, previousBalance: 250 }),
    row({ studentId: 'b', studentName: 'Bola Ade', classId: 'c2', totalAmount: 1000, amountPaid: 1200, balance: -200 }),
    row({ studentId: 'c', studentName: 'Chidi Eze', studentNumber: 'X9', previousBalance: 300 }),
  ];

  it('figures the billed, paid and still owed amounts, credits owing nothing', () => {
    expect(termFigures(rows)).toEqual({ billed: 2000, paid: 1600, owed: 1150 });
  });

  it.each([
    [{ search: '', classId: '', owingOnly: true }, ['a', 'c']],
    [{ search: ' BOLA ', classId: '', owingOnly: false }, ['b']],
    [{ search: 'x9', classId: '', owingOnly: false }, ['c']],
    [{ search: '', classId: 'c2', owingOnly: false }, ['b']],
  ])('filters %j to %j', (filters, ids) => {
    expect(filterRows(rows, filters).map((r) => r.studentId)).toEqual(ids);
  });

  it('labels a term by name and session, leaving out an empty part', () => {
    expect(termLabel({ id: 't', name: 'First Term', sessionLabel: '2026/2027' })).toBe('First Term · 2026/2027');
    expect(termLabel({ id: 't', name: 'First Term', sessionLabel: '' })).toBe('First Term');
  });

  it('offers active classes by level, named by the education system when it has names', () => {
    const classes = [
      { id: 'b', name: 'Basic 2', classNum: 1 },
      { id: 'old', name: 'Old', classNum: 0, status: 'RETIRED' },
      { id: 'a', name: 'Basic 1', classNum: 0 },
      { id: 'n', name: 'Nursery' },
    ];
    expect(classOptions(classes, []).map((c) => c.name)).toEqual(['Basic 1', 'Nursery', 'Basic 2']);
    expect(classOptions(classes, ['JSS 1', 'JSS 2']).map((c) => c.name)).toEqual(['JSS 1', 'Nursery', 'JSS 2']);
  });
});

describe('a student’s bill', () => {
  it.each([
    [[{ description: 'Uniform', amount: '-5' }], { ok: false, message: 'Enter an amount for "Uniform".' }],
    [[{ description: 'Uniform', amount: 'abc' }], { ok: false, message: 'Enter an amount for "Uniform".' }],
    [[{ description: ' ', amount: '200' }], { ok: false, message: 'Every line needs a name.' }],
    [
      [
        { description: ' Tuition ', amount: '45000' },
        { description: '', amount: '' },
        { description: '', amount: 'abc' },
      ],
      { ok: true, items: [{ description: 'Tuition', amount: 45000 }] },
    ],
  ])('lines %j give %j', (lines, result) => {
    expect(billItems(lines)).toEqual(result);
  });

  it.each([
    [['30000', '5000'], 20000, { total: 35000, paid: 20000, balance: 15000, creditWarning: false }],
    [['10000', 'x'], 12000, { total: 10000, paid: 12000, balance: -2000, creditWarning: true }],
    [[''], null, { total: 0, paid: 0, balance: 0, creditWarning: false }],
  ])('amounts %j with %s paid total up to %j', (amounts, paid, totals) => {
    expect(
      billTotals(
        amounts.map((amount) => ({ description: 'Fee', amount })),
        paid,
      ),
    ).toEqual(totals);
  });
});

describe('fee types', () => {
  it.each([
    ['Books', '  ', null],
    ['Books', ' Books ', null],
    ['Books', 'Textbooks ', { oldName: 'Books', newName: 'Textbooks' }],
  ])('renaming %s to %j sends %j', (oldName, typed, request) => {
    expect(renameRequest(oldName, typed)).toEqual(request);
  });

  it('adds nothing for blanks, and lists the visible types in order', () => {
    expect([nameToAdd('   '), nameToAdd(' Practical ')]).toEqual([null, 'Practical']);
    expect(
      visibleFeeTypeNames([
        { name: 'Uniform', isVisible: false, order: 0 },
        { name: 'Books', isVisible: true, order: 2 },
        { name: 'Tuition', isVisible: true, order: 1 },
      ]),
    ).toEqual(['Tuition', 'Books']);
  });
});
