import { beforeAll, describe, expect, it } from 'vitest';
import { insertRow, insertRows, json, useFreshDatabase, viewRow } from './testRows';

const db = useFreshDatabase();

const teacher = (id: string, firstName: string, extra: Record<string, string | number | null> = {}) =>
  ['teachers', { id, first_name: firstName, last_name: 'Teach', email: `${id}@school.test`, ...extra }] as const;
const nonTeaching = (id: string, firstName: string, extra: Record<string, string | number | null> = {}) =>
  [
    'non_teaching_staff',
    {
      id,
      first_name: firstName,
      last_name: 'Staff',
      email: `${id}@school.test`,
      role: 'Clerk',
      role_category: 'ADMIN',
      ...extra,
    },
  ] as const;

describe('staff', () => {
  it('lists teachers and non-teaching staff with the same columns, attendance rate only for teachers', async () => {
    await insertRows(db.handle, [
      teacher('stf-t', 'Tola', { attendance_rate: 92.5, title: 'Mrs' }),
      nonTeaching('stf-n', 'Nnamdi'),
    ]);
    const rows = await db.handle.select(`SELECT * FROM staff WHERE id IN ('stf-t', 'stf-n') ORDER BY id`);
    expect(rows.map((r) => [r.id, r.staff_type, r.attendance_rate, r.title])).toEqual([
      ['stf-n', 'NonTeachingStaff', null, null],
      ['stf-t', 'Teacher', 92.5, 'Mrs'],
    ]);
  });
});

describe('non_teaching_staff_with_details', () => {
  beforeAll(async () => {
    await insertRows(db.handle, [teacher('sup-teacher', 'Ifeoma', { title: 'Dr' }), nonTeaching('sup-nts', 'Musa')]);
  });

  it.each([
    [
      'a teacher',
      'sup-teacher',
      { id: 'sup-teacher', title: 'Dr', firstName: 'Ifeoma', lastName: 'Teach', staffType: 'Teacher' },
    ],
    [
      'a non-teaching staff member',
      'sup-nts',
      { id: 'sup-nts', title: null, firstName: 'Musa', lastName: 'Staff', staffType: 'NonTeachingStaff' },
    ],
    ['nobody', 'sup-missing', null],
  ])('resolves a supervisor who is %s', async (_label, supervisorId, expected) => {
    const id = `sub-of-${supervisorId}`;
    await insertRows(db.handle, [nonTeaching(id, 'Sub', { supervisor_id: supervisorId })]);
    const row = await viewRow(db.handle, 'non_teaching_staff_with_details', id);
    expect(json(row?.supervisor)).toEqual(expected);
  });

  it('lists subordinates from both staff tables, and none for a missing list', async () => {
    await insertRows(db.handle, [
      teacher('subo-t', 'Ade'),
      nonTeaching('subo-n', 'Bola'),
      nonTeaching('boss-1', 'Boss', { subordinate_ids: JSON.stringify(['subo-t', 'subo-n', 'gone']) }),
      nonTeaching('boss-2', 'Solo'),
    ]);
    const boss = await viewRow(db.handle, 'non_teaching_staff_with_details', 'boss-1');
    const names = (json(boss?.subordinates) as { id: string; staffType: string }[])
      .map((s) => [s.id, s.staffType])
      .sort();
    expect(names).toEqual([
      ['subo-n', 'NonTeachingStaff'],
      ['subo-t', 'Teacher'],
    ]);
    expect(json((await viewRow(db.handle, 'non_teaching_staff_with_details', 'boss-2'))?.subordinates)).toEqual([]);
  });
});

describe('sessions_with_terms_and_cass', () => {
  const term = (id: string, sessionId: string, start: string, extra: Record<string, string | number> = {}) =>
    ['terms', { id, session_id: sessionId, name: id.toUpperCase(), start, end: start, ...extra }] as const;
  const termIdsOf = async (sessionId: string) => {
    const row = await viewRow(db.handle, 'sessions_with_terms_and_cass', sessionId);
    return {
      order: (json(row?.terms) as { id: string }[]).map((t) => t.id),
      total: row?.total_terms,
      terms: json(row?.terms),
    };
  };

  it('orders terms as term_ids lists them, whatever their start dates; unlisted follow, tombstones are left out', async () => {
    await insertRows(db.handle, [
      ['sessions', { id: 'ord-s', year: 2025, term_ids: JSON.stringify([{ id: 't3' }, 't1', { id: 't2' }]) }],
      term('t1', 'ord-s', '2025-01-10'),
      term('t2', 'ord-s', '2025-05-10'),
      term('t3', 'ord-s', '2025-09-10'),
      term('t-extra', 'ord-s', '2024-01-01'),
      term('t-gone', 'ord-s', '2023-01-01', { _deleted: 1 }),
      ['cass', { id: 'ca-1', term_id: 't1', name: 'Test 1', percentage: 20, due_date: '2025-02-01' }],
    ]);
    const { order, total, terms } = await termIdsOf('ord-s');
    expect(order).toEqual(['t3', 't1', 't2', 't-extra']);
    expect(total).toBe(4);
    // Term objects are nested JSON, not strings, and carry their assessments.
    expect((terms as { id: string; cass: unknown }[])[1]).toEqual({
      id: 't1',
      name: 'T1',
      start: '2025-01-10',
      end: '2025-01-10',
      cass: [{ id: 'ca-1', name: 'Test 1', percentage: 20, dueDate: '2025-02-01' }],
    });
  });

  it('orders by start and then name when term_ids is not JSON', async () => {
    await insertRows(db.handle, [
      ['sessions', { id: 'bad-s', year: 2025, term_ids: 'not json' }],
      term('b-late', 'bad-s', '2025-09-01'),
      term('b-early-z', 'bad-s', '2025-01-01', { name: 'Zeta' }),
      term('b-early-a', 'bad-s', '2025-01-01', { name: 'Alpha' }),
    ]);
    expect((await termIdsOf('bad-s')).order).toEqual(['b-early-a', 'b-early-z', 'b-late']);
  });
});

describe('class_sections_with_details', () => {
  it.each([
    ['a class without status', { id: 'cls-nostat', name: 'JSS 1', status: null }, 'ACTIVE'],
    ['an archived class', { id: 'cls-arch', name: 'JSS 2', status: 'ARCHIVED' }, 'ARCHIVED'],
    ['no class row', null, 'ACTIVE'],
  ])('reports the class status of a section with %s', async (label, classRow, expected) => {
    const sectionId = `sec-${label.replace(/\W/g, '-')}`;
    if (classRow) await insertRow(db.handle, 'classes', classRow);
    await insertRow(db.handle, 'class_sections', {
      id: sectionId,
      class_id: classRow?.id ?? 'cls-none',
      section: 'A',
      student_ids: JSON.stringify(['x', 'y']),
    });
    const row = await viewRow(db.handle, 'class_sections_with_details', sectionId);
    expect(row?.class_status).toBe(expected);
    expect(row?.student_count).toBe(2);
    expect(json(row?.class)).toEqual(classRow ? expect.objectContaining({ id: classRow.id, status: expected }) : null);
  });

  it.each([
    ['nobody placed or listed', [], null, 0],
    ['three placed students', [{}, {}, {}], null, 3],
    ['a placed student also on the list, counted once', [{ id: 'both' }], ['both', 'only-listed'], 2],
    ['a list of references', [], [{ id: 'r1' }, { id: 'r2' }], 2],
    ['an entrance candidate', [{}, { is_external_candidate: 1 }], null, 1],
    ['a graduate', [{}, { graduated_at: '2025-07-20T00:00:00Z', status: 'GRADUATED' }], null, 1],
    ['a withdrawn student', [{}, { status: 'WITHDRAWN' }], null, 1],
    ['a deactivated student', [{}, { is_active: 0 }], null, 1],
    ['a deleted student', [{}, { _deleted: 1 }], null, 1],
    ['a malformed list', [{}], 'not json', 1],
  ])('counts the roll of a section with %s', async (label, placed, listed, expected) => {
    const sectionId = `roll-${label.replace(/\W/g, '-')}`;
    await insertRow(db.handle, 'class_sections', {
      id: sectionId,
      class_id: 'cls-roll',
      section: label,
      student_ids: listed === null ? null : typeof listed === 'string' ? listed : JSON.stringify(listed),
    });
    await insertRows(
      db.handle,
      (placed as Array<Record<string, string | number>>).map(
        (extra, i) =>
          [
            'students',
            {
              id: `${sectionId}-s${i}`,
              student_id: `${sectionId}/${i}`,
              first_name: 'Ada',
              last_name: 'Okafor',
              class_id: sectionId,
              ...extra,
            },
          ] as const,
      ),
    );
    // A student of another section is not this one's.
    await insertRow(db.handle, 'students', {
      id: `${sectionId}-elsewhere`,
      student_id: `${sectionId}/x`,
      first_name: 'Obi',
      last_name: 'Eze',
      class_id: 'another-section',
    });
    expect((await viewRow(db.handle, 'class_sections_with_details', sectionId))?.student_count).toBe(expected);
  });
});

describe('teacher_full_profile', () => {
  it('keeps the 30 latest of 45 attendance rows, newest first', async () => {
    await insertRows(db.handle, [teacher('att-t', 'Kunle')]);
    for (let day = 1; day <= 45; day++) {
      const date = new Date(Date.UTC(2025, 0, day)).toISOString().slice(0, 10);
      await insertRow(db.handle, 'staff_attendance', { id: `att-${day}`, staff_id: 'att-t', date, status: 'PRESENT' });
    }
    const row = await viewRow(db.handle, 'teacher_full_profile', 'att-t');
    const dates = (json(row?.recent_attendance) as { date: string }[]).map((r) => r.date);
    expect(dates).toHaveLength(30);
    expect(dates[0]).toBe('2025-02-14');
    expect(dates[29]).toBe('2025-01-16');
  });
});

describe('counts from JSON columns', () => {
  it('counts timetable days and periods, and awards of a student', async () => {
    await insertRows(db.handle, [
      [
        'timetable_constraints',
        { id: 'tc-1', constraints: JSON.stringify([{ periods: [1, 2, 3] }, { periods: [1] }, { day: 'Sat' }]) },
      ],
      [
        'students',
        { id: 'aw-s', student_id: 'AW-1', first_name: 'A', last_name: 'B', awards: JSON.stringify(['x', 'y']) },
      ],
      ['students', { id: 'aw-none', student_id: 'AW-2', first_name: 'A', last_name: 'B' }],
    ]);
    const tc = await viewRow(db.handle, 'timetable_constraints_with_details', 'tc-1');
    expect([tc?.total_days, tc?.total_periods]).toEqual([3, 4]);
    expect((await viewRow(db.handle, 'students_with_class', 'aw-s'))?.no_of_awards).toBe(2);
    expect((await viewRow(db.handle, 'students_with_class', 'aw-none'))?.no_of_awards).toBe(0);
  });
});
