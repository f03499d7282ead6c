import { describe, expect, it } from 'vitest';
import {
  DEFAULT_STAFF_FILTER,
  NO_SORT,
  behaviourComment,
  employmentChip,
  nextSort,
  nonTeachingStaffFilters,
  ratingGauge,
  sortStaff,
  staffCountLabel,
  teacherFilters,
  teachingLoadBand,
  type SortState,
} from './staffList';

describe('teachingLoadBand', () => {
  it.each([
    [undefined, 'Excellent', 'Healthy workload'], // absent counts as 0
    [-1, null, ''],
    [0, 'Excellent', 'Healthy workload'],
    [25, 'Excellent', 'Healthy workload'],
    [26, 'Good', 'Heavy but manageable'],
    [30, 'Good', 'Heavy but manageable'],
    [34, 'Satisfactory', 'Monitor for overload'],
    [35, 'Needs Attention', 'Excessive workload'],
    [40, 'Needs Attention', 'Excessive workload'],
    [41, 'Critical', 'Unsustainable workload'],
    [50, 'Critical', 'Unsustainable workload'],
    [51, null, ''],
  ])('%s periods → %s', (load, band, label) => {
    expect(teachingLoadBand(load)).toMatchObject({ band, label });
  });
});

describe('behaviourComment', () => {
  it.each([
    [-1, 'Invalid score. Please provide a value between 0 and 100.'],
    [0, 'Needs significant improvement in behavior.'],
    [20, 'Needs significant improvement in behavior.'],
    [21, 'Below average behavior, more effort required.'],
    [60, 'Acceptable behavior, but there\u2019s room for growth.'],
    [80, 'Good behavior, keep it up!'],
    [100, 'Excellent behavior, remarkable effort!'],
    [101, 'Invalid score. Please provide a value between 0 and 100.'],
  ])('%s → %s', (points, text) => {
    expect(behaviourComment(points)).toBe(text);
  });
});

describe('employmentChip', () => {
  it.each([
    ['FULL_TIME', 'Full Time', '#7C3AED', '⚡'],
    ['CONTRACT', 'Contract', '#D97706', '✏️'],
    ['PART_TIME', 'Part Time', '#2563EB', '\u{1F4E4}'],
    ['INTERN', 'INTERN', '#64748B', '●'],
  ])('%s', (type, label, color, icon) => {
    expect(employmentChip(type)).toEqual({ label, color, icon });
  });
});

describe('staffCountLabel', () => {
  it.each<[number, 'teachers' | 'staff', string]>([
    [1, 'teachers', '1 Teacher'],
    [0, 'teachers', '0 Teachers'],
    [12, 'teachers', '12 Teachers'],
    [1, 'staff', '1 Staff'],
    [3, 'staff', '3 Staff'],
  ])('%s %s', (count, kind, label) => {
    expect(staffCountLabel(count, kind)).toBe(label);
  });
});

describe('filter objects', () => {
  it('adds nothing under the defaults, so records without figures stay listed', () => {
    expect(teacherFilters(DEFAULT_STAFF_FILTER)).toEqual({});
  });

  it('turns choices into equalities and narrowed ranges into inclusive bounds', () => {
    const filters = teacherFilters({
      ...DEFAULT_STAFF_FILTER,
      employmentType: 'PART_TIME',
      sex: 'FEMALE',
      attendanceRate: { min: 50, max: 100 },
      studentRatings: { min: 0, max: 60 },
    });
    expect(filters).toEqual({
      employmentType: 'PART_TIME',
      sex: 'FEMALE',
      attendanceRate: { gte: 50, lte: 100 },
      studentRatings: { gte: 0, lte: 60 },
    });
  });

  it('keeps status and sex only for non-teaching staff', () => {
    expect(
      nonTeachingStaffFilters({
        ...DEFAULT_STAFF_FILTER,
        employmentType: 'CONTRACT',
        status: 'APPROVED',
        sex: 'MALE',
        attendanceRate: { min: 10, max: 20 },
      }),
    ).toEqual({ status: 'APPROVED', sex: 'MALE' });
  });
});

describe('sorting', () => {
  const staff = [
    {
      id: 'a',
      title: 'Mr',
      firstName: 'adam',
      lastName: 'zed',
      department: 'science',
      sex: 'MALE',
      attendanceRate: 80,
    },
    {
      id: 'b',
      title: 'Dr',
      firstName: 'zara',
      lastName: 'young',
      department: null,
      sex: 'FEMALE',
      attendanceRate: 100,
    },
    { id: 'c', title: 'Mrs', firstName: 'bola', lastName: 'xu', department: 'arts', sex: 'FEMALE', attendanceRate: 9 },
  ];
  const ids = (sort: SortState) => sortStaff(staff, sort).map((s) => s.id);

  it('keeps the read order with no column', () => {
    expect(ids(NO_SORT)).toEqual(['a', 'b', 'c']);
  });

  it.each<[SortState, string[]]>([
    [{ column: 'name', direction: 'asc' }, ['b', 'a', 'c']], // the title leads: Dr, Mr, Mrs
    [{ column: 'name', direction: 'desc' }, ['c', 'a', 'b']],
    [{ column: 'department', direction: 'asc' }, ['b', 'c', 'a']], // no department sorts as empty text
    [{ column: 'attendanceRate', direction: 'asc' }, ['c', 'a', 'b']], // numeric, not 100 < 80 < 9
    [{ column: 'sex', direction: 'desc' }, ['a', 'b', 'c']],
  ])('%j', (sort, expected) => {
    expect(ids(sort)).toEqual(expected);
  });

  it('a click flips the current column, the next one returns to ascending, another column starts ascending', () => {
    const first = nextSort(NO_SORT, 'name');
    const second = nextSort(first, 'name');
    const third = nextSort(second, 'name');
    expect([first, second, third].map((s) => s.direction)).toEqual(['asc', 'desc', 'asc']);
    expect(nextSort(second, 'sex')).toEqual({ column: 'sex', direction: 'asc' });
  });
});

describe('ratingGauge', () => {
  const c = 2 * Math.PI * 24;
  it.each([
    [0, c, '#DC2626'],
    [50, c / 2, '#DC2626'],
    [60, c * 0.4, '#D97706'],
    [80, c * 0.2, '#059669'],
    [100, 0, '#059669'],
    [140, 0, '#059669'], // past 100 the arc is full, not beyond
  ])('%s%%', (pct, offset, color) => {
    const gauge = ratingGauge(pct);
    expect(gauge.radius).toBe(24);
    expect(gauge.dashOffset).toBeCloseTo(offset, 6);
    expect(gauge.color).toBe(color);
  });
});
