import { beforeAll, describe, expect, it } from 'vitest';
import { insertRows, json, useFreshDatabase, viewRow } from './testRows';

const db = useFreshDatabase();

const exam = (id: string, category: string | null) =>
  ['exams', { id, session_id: 'ses', term_id: 'term', name: `Exam ${id}`, exam_category: category }] as const;
const gradeRecord = (id: string, questionId: string | null, extra: Record<string, string | number> = {}) =>
  [
    'grade_records',
    { id, student_id: 'stu', subject_id: 'sub', question_id: questionId, type: id, percentage: 50, ...extra },
  ] as const;

describe('grade records that count towards statistics', () => {
  beforeAll(async () => {
    await insertRows(db.handle, [
      exam('ex-entrance', 'ENTRANCE'),
      exam('ex-internal', 'INTERNAL'),
      exam('ex-nocategory', null),
      ['questions', { id: 'q-entrance', exam_id: 'ex-entrance' }],
      ['questions', { id: 'q-internal', exam_id: 'ex-internal' }],
      ['questions', { id: 'q-nocategory', exam_id: 'ex-nocategory' }],
      ['questions', { id: 'q-noexam', exam_id: 'ex-missing' }],
      gradeRecord('gr-entrance', 'q-entrance'),
      gradeRecord('gr-internal', 'q-internal'),
      gradeRecord('gr-nocategory', 'q-nocategory'),
      gradeRecord('gr-noexam', 'q-noexam'),
      gradeRecord('gr-nopaper', 'q-missing'),
      gradeRecord('gr-tombstone', 'q-internal', { _deleted: 1 }),
    ]);
  });

  it.each([
    ['an entrance exam', 'gr-entrance', false, true],
    ['an internal exam', 'gr-internal', true, true],
    ['an exam without category', 'gr-nocategory', true, true],
    ['a paper whose exam is missing', 'gr-noexam', true, true],
    ['a missing paper', 'gr-nopaper', true, true],
    ['a tombstone', 'gr-tombstone', false, false],
  ])('a record of %s: internal %s, with details %s', async (_label, id, internal, withDetails) => {
    expect(Boolean(await viewRow(db.handle, 'grade_records_internal', id))).toBe(internal);
    expect(Boolean(await viewRow(db.handle, 'grade_records_with_details', id))).toBe(withDetails);
  });

  // Every grade row carries its sealed payload: a queue read that tested each row's status read them all.
  it.each([
    ['deletion requests', 'deletion_status', 'idx_gr_deletion_status'],
    ['modification requests', 'modification_request_status', 'idx_gr_modification_status'],
  ])('finds the pending %s through their index', async (_label, column, index) => {
    for (const read of [
      `SELECT COUNT(*) FROM grade_records_with_details WHERE ${column} = ?`,
      `SELECT * FROM grade_records_with_details WHERE ${column} = ? ORDER BY updated_at DESC LIMIT 50`,
    ]) {
      const plan = await db.handle.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${read}`, ['PENDING']);
      const gradeReads = plan.map((p) => p.detail).filter((d) => /\b(SCAN|SEARCH) gr\b/.test(d));
      expect(gradeReads, read).toEqual([expect.stringContaining(`INDEX ${index} (${column}=?)`)]);
    }
  });

  it('keeps every column of grade_records, in order', async () => {
    const columnsOf = async (name: string) =>
      (await db.handle.select<{ name: string }>(`SELECT name FROM pragma_table_info(?) ORDER BY cid`, [name])).map(
        (c) => c.name,
      );
    expect(await columnsOf('grade_records_internal')).toEqual(await columnsOf('grade_records'));
  });
});

describe("a class's register", () => {
  // A large school's day holds every class's marks and its year a few hundred thousand.
  it.each([
    [
      'of one day',
      'class_id = ? AND date >= ? AND date < ?',
      ['cs', '2025-01-10T00:00:00.000Z', '2025-01-11T00:00:00.000Z'],
      'class_id=? AND date>? AND date<?',
    ],
    ['of the whole year', 'class_id = ?', ['cs'], 'class_id=?'],
  ])('is read %s through the class index', async (_label, filter, params, search) => {
    for (const read of [
      `SELECT COUNT(*) FROM attendance_with_details WHERE ${filter}`,
      `SELECT * FROM attendance_with_details WHERE ${filter} ORDER BY updated_at DESC LIMIT 500`,
    ]) {
      const plan = await db.handle.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${read}`, params);
      const marks = plan.map((p) => p.detail).filter((d) => /\b(SCAN|SEARCH) a\b/.test(d));
      expect(marks, read).toEqual([expect.stringContaining(`INDEX idx_att_class_date (${search})`)]);
    }
  });
});

describe('tombstones in details views', () => {
  it.each([
    ['questions', 'questions_with_details', { id: 'tq', exam_id: 'x' }],
    ['assignments', 'assignments_with_details', { id: 'ta', title: 'Essay' }],
  ])('leaves a tombstoned %s row out', async (table, view, row) => {
    await insertRows(db.handle, [
      [table, { ...row, _deleted: 1 }],
      [table, { ...row, id: `${row.id}-live` }],
    ]);
    expect(await viewRow(db.handle, view, row.id)).toBeUndefined();
    expect(await viewRow(db.handle, view, `${row.id}-live`)).toBeDefined();
  });
});

describe('exams', () => {
  it('counts three types once, whatever the number of linked events', async () => {
    await insertRows(db.handle, [
      exam('ex-3', 'INTERNAL'),
      ...['a', 'b', 'c'].map((t) => ['exam_types', { id: `et-${t}`, exam_id: 'ex-3', type: t.toUpperCase() }] as const),
      ...['1', '2'].map(
        (n) =>
          [
            'events',
            {
              id: `ev-${n}`,
              title: 'Exam day',
              description: '-',
              type: 'EXAM',
              category: 'ACADEMIC',
              start_date: `2025-03-0${n}`,
              ref: JSON.stringify({ id: 'ex-3', model: 'Exam' }),
            },
          ] as const,
      ),
    ]);
    const withEvent = await viewRow(db.handle, 'exams_with_event', 'ex-3');
    const withTypes = await viewRow(db.handle, 'exams_with_types', 'ex-3');
    expect([withEvent?.total_types, withTypes?.total_types]).toEqual([3, 3]);
    expect(json(withEvent?.event)).toEqual(expect.objectContaining({ type: 'EXAM' }));
    expect(json(withTypes?.types)).toHaveLength(3);
  });
});

describe('people behind references', () => {
  beforeAll(async () => {
    await insertRows(db.handle, [
      ['teachers', { id: 'ref-t', first_name: 'Tayo', last_name: 'Ade', email: 'ref-t@school.test' }],
      [
        'non_teaching_staff',
        {
          id: 'ref-n',
          first_name: 'Nneka',
          last_name: 'Obi',
          email: 'ref-n@school.test',
          role: 'Nurse',
          role_category: 'HEALTH',
        },
      ],
      ['schools', { id: 'ref-school', name: 'Hilltop', email: 'hilltop@school.test' }],
    ]);
  });

  it.each([
    [
      'Teacher',
      'ref-t',
      {
        id: 'ref-t',
        firstName: 'Tayo',
        lastName: 'Ade',
        email: 'ref-t@school.test',
        staffType: 'Teacher',
        image: null,
      },
    ],
    [
      'NonTeachingStaff',
      'ref-n',
      {
        id: 'ref-n',
        firstName: 'Nneka',
        lastName: 'Obi',
        email: 'ref-n@school.test',
        staffType: 'NonTeachingStaff',
        image: null,
      },
    ],
    // The type says teacher but the id belongs to non-teaching staff.
    ['Teacher', 'ref-n', null],
  ])('staff attendance of type %s for %s', async (staffType, staffId, expected) => {
    const id = `sa-${staffType}-${staffId}`;
    await insertRows(db.handle, [['staff_attendance', { id, staff_id: staffId, staff_type: staffType, date: id }]]);
    expect(json((await viewRow(db.handle, 'staff_attendance_with_details', id))?.staff)).toEqual(expected);
  });

  it.each([
    ['the school', { id: 'ref-school', model: 'School' }, { id: 'ref-school', model: 'School' }],
    [
      'a staff member',
      { id: 'ref-n', model: 'Staff' },
      { id: 'ref-n', model: 'Staff', firstName: 'Nneka', lastName: 'Obi' },
    ],
    ['a missing staff member', { id: 'nobody', model: 'Staff' }, null],
    ['an unknown model', { id: 'ref-t', model: 'Parent' }, null],
  ])('disciplinary record reported by %s', async (label, reportedBy, expected) => {
    const id = `dr-${label.replace(/\W/g, '-')}`;
    await insertRows(db.handle, [
      ['disciplinary_records', { id, type: 'CONDUCT', title: 'Late', reported_by: JSON.stringify(reportedBy) }],
    ]);
    expect(json((await viewRow(db.handle, 'disciplinary_records_with_details', id))?.reported_by)).toEqual(expected);
  });

  it.each([
    ['the school', { id: 'ref-school', model: 'School' }, { id: 'ref-school', name: 'Hilltop', model: 'School' }],
    [
      'a teacher',
      { id: 'ref-t', model: 'Teacher' },
      { id: 'ref-t', firstName: 'Tayo', lastName: 'Ade', model: 'Teacher' },
    ],
    ['a parent (kept as stored)', { id: 'p-1', model: 'Parent' }, { id: 'p-1', model: 'Parent' }],
  ])('weekly report reviewed by %s', async (label, reviewer, expected) => {
    const id = `wr-${label.replace(/\W/g, '-')}`;
    await insertRows(db.handle, [
      [
        'weekly_reports',
        { id, week_start: '2025-01-06', week_end: '2025-01-10', reviewed_by: JSON.stringify(reviewer) },
      ],
    ]);
    expect(json((await viewRow(db.handle, 'weekly_reports_with_details', id))?.reviewed_by_resolved)).toEqual(expected);
  });
});
