// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const reads = vi.hoisted(() => ({
  byStore: {} as Record<string, Array<Record<string, unknown>>>,
  options: [] as Array<Record<string, unknown>>,
}));

vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: (options: { store: string }) => {
    reads.options.push(options);
    return { items: reads.byStore[options.store] ?? [], loading: false, reload: async () => {} };
  },
}));

const { useTimetablePeriods } = await import('./useTimetablePeriods');
const { useTeacherAvailabilityRecords } = await import('./useTeacherAvailabilityRecords');
const { sectionLabel, useClassSubjectLabels } = await import('./useClassSubjectLabels');

beforeEach(() => {
  reads.byStore = {};
  reads.options = [];
});

describe('useTimetablePeriods', () => {
  it('lists the weeks that have at least one period, in read order, from JSON text or lists', () => {
    reads.byStore.timetable_constraints = [
      { id: 'a', category: 'Senior', constraints: '[{"day":"MONDAY","periods":[{"name":"x"}]}]' },
      { id: 'b', category: 'Empty days', constraints: [{ day: 'MONDAY', periods: [] }] },
      { id: 'c', category: 'Broken', constraints: '[{' },
      { id: 'd', category: 'Not a list', constraints: { day: 'MONDAY' } },
      { id: 'e', category: 'Junior', constraints: [{ day: 'TUESDAY', periods: [{ name: 'y' }] }] },
    ];
    const { result } = renderHook(() => useTimetablePeriods());
    expect(result.current.constraints.map((c) => [c.id, c.category, c.days[0].day])).toEqual([
      ['a', 'Senior', 'MONDAY'],
      ['e', 'Junior', 'TUESDAY'],
    ]);
    expect(reads.options[0]).toMatchObject({ store: 'timetable_constraints', pageSize: 100 });
  });
});

describe('useTeacherAvailabilityRecords', () => {
  it('maps records by teacher, skipping deleted and unowned ones; the later read (older) record wins', () => {
    reads.byStore.teacher_availability = [
      { id: 'new', teacherId: 't1' },
      { id: 'gone', teacher_id: 't2', _deleted: 1 },
      { id: 'none' },
      { id: 'old', teacher: { id: 't1' } },
    ];
    const { result } = renderHook(() => useTeacherAvailabilityRecords());
    expect([...result.current.byTeacher.entries()].map(([id, r]) => [id, r.id])).toEqual([['t1', 'old']]);
    expect(reads.options[0]).toMatchObject({ store: 'teacher_availability', filters: {}, pageSize: 2000 });
  });

  it.each([
    [
      'read first',
      [
        { id: 'a'.repeat(24), teacherId: 't1' },
        { id: 'local-uuid', teacherId: 't1' },
      ],
    ],
    [
      'read last',
      [
        { id: 'local-uuid', teacherId: 't1' },
        { id: 'a'.repeat(24), teacherId: 't1' },
      ],
    ],
  ])('prefers the server’s record of a teacher to one made on this computer, %s', (_, records) => {
    reads.byStore.teacher_availability = records;
    const { result } = renderHook(() => useTeacherAvailabilityRecords());
    expect(result.current.byTeacher.get('t1')?.id).toBe('a'.repeat(24));
  });

  it('reads one teacher with a small page', () => {
    renderHook(() => useTeacherAvailabilityRecords({ teacherId: 't9' }));
    expect(reads.options[0]).toMatchObject({ filters: { teacher_id: 't9' }, pageSize: 5 });
  });
});

describe('class and subject labels', () => {
  it.each([
    [{ id: 's', section: 'A', class: '{"name":"JSS 1"}' }, 'JSS 1 A'],
    [{ id: 's', section: 'B', class: { name: 'SS 2' } }, 'SS 2 B'],
    [{ id: 's', section: '', class: { name: 'SS 2' } }, 'SS 2'],
    [{ id: 's', section: 'C', class: 'not json' }, 'C'],
    [{ id: 's' }, null],
  ])('sectionLabel(%j) is %j', (row, label) => {
    expect(sectionLabel(row)).toBe(label);
  });

  it('looks ids up and gives null for unknown or missing ids', () => {
    reads.byStore.class_sections_with_details = [{ id: 'cs1', section: 'A', class: { name: 'JSS 1' } }];
    reads.byStore.subjects = [{ id: 'sub1', name: 'Mathematics' }];
    const { result } = renderHook(() => useClassSubjectLabels());
    expect([result.current.section('cs1'), result.current.section('x'), result.current.section(null)]).toEqual([
      'JSS 1 A',
      null,
      null,
    ]);
    expect([result.current.subject('sub1'), result.current.subject(undefined)]).toEqual(['Mathematics', null]);
  });
});
