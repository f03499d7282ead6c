import { describe, expect, it } from 'vitest';
import { withAcademicStats } from '@/features/structure';
import {
  CLASS_PERFORMANCE_COLOR,
  DEFAULT_STUDENT_FILTER,
  INVALID_SCORE,
  LIST_PERFORMANCE_COLOR,
  NEUTRAL_COLOR,
  alumniCountLabel,
  attendanceTooltip,
  bandLook,
  conductRemark,
  departmentChip,
  filterStudents,
  infractionsLine,
  scoreCircle,
  studentCountLabel,
  trendMark,
  type BandView,
} from './studentList';

describe('performance bands', () => {
  it.each<[unknown, BandView, string, string]>([
    [80, 'card', '#22C55E', 'Excellent'],
    [80, 'table', '#3B82F6', 'Good'],
    [84.6, 'table', '#22C55E', 'Excellent'], // rounds to 85
    [84.4, 'table', '#3B82F6', 'Good'],
    [74.5, 'card', '#22C55E', 'Excellent'],
    [45, 'card', '#F97316', 'Needs Work'],
    [45, 'table', '#F97316', 'Needs Work'],
    [39.4, 'card', '#EF4444', 'Unsatisfactory'],
    [0, 'card', '#EF4444', 'Unsatisfactory'],
    [100, 'table', '#22C55E', 'Excellent'],
    [-1, 'card', NEUTRAL_COLOR, INVALID_SCORE],
    [101, 'card', NEUTRAL_COLOR, INVALID_SCORE],
    [undefined, 'card', NEUTRAL_COLOR, ''],
    [null, 'table', NEUTRAL_COLOR, ''],
  ])('%s on the %s', (value, view, color, label) => {
    expect(bandLook(value, view, LIST_PERFORMANCE_COLOR)).toEqual({ color, label });
  });

  it('the class page draws the same band in its own colours', () => {
    expect(bandLook(45, 'card', CLASS_PERFORMANCE_COLOR).color).toBe('#EA580C');
  });

  it('an attendance rate is banded as it is, never rounded', () => {
    expect(bandLook(74.6, 'card', LIST_PERFORMANCE_COLOR, false).label).toBe('Good');
    expect(bandLook(74.6, 'card', LIST_PERFORMANCE_COLOR, true).label).toBe('Excellent');
  });
});

describe('trendMark', () => {
  it.each([
    [0.04, 'No change', '0', 'flat'],
    [-0.04, 'No change', '0', 'flat'],
    [0.1, 'Improved', '+0.1', 'up'],
    [3.25, 'Improved', '+3.3', 'up'],
    [-2.34, 'Declined', '-2.3', 'down'],
  ])('%s → %s %s', (difference, word, value, direction) => {
    expect(trendMark(difference)).toMatchObject({ word, value, direction });
  });

  it.each([[undefined], [null], [Number.NaN], ['3']])('%s shows no mark', (difference) => {
    expect(trendMark(difference)).toBeNull();
  });
});

describe('conductRemark', () => {
  it.each([
    [0, null],
    [undefined, null],
    [100, 'Excellent behavior, remarkable effort!'],
    [15, 'Needs significant improvement in behavior.'],
    [-5, INVALID_SCORE],
  ])('%s → %s', (points, remark) => {
    expect(conductRemark(points)).toBe(remark);
  });
});

describe('infractionsLine', () => {
  it.each([
    [undefined, 'infractions', true],
    [[], '0 infractions', true],
    [['late', 'noise'], '2 Infractions', false],
  ])('%j', (infractions, text, muted) => {
    expect(infractionsLine(infractions)).toEqual({ text, muted });
  });
});

describe('count chips', () => {
  it.each([
    [alumniCountLabel, 1, '1 Alumnus'],
    [alumniCountLabel, 2, '2 Alumni'],
    [alumniCountLabel, 0, '0 Alumni'],
    [studentCountLabel, 1, '1 Student'],
    [studentCountLabel, 2, '2 Students'],
  ])('%#: %s', (label, count, text) => {
    expect(label(count)).toBe(text);
  });
});

describe('departmentChip', () => {
  it.each([
    ['science', 'Science', '#64748B'],
    ['art', 'Art', '#D97706'],
    ['commercial', 'Commercial', '#2563EB'],
    ['technical', 'technical', '#64748B'],
  ])('%s', (department, label, color) => {
    expect(departmentChip(department)).toMatchObject({ label, color });
  });
});

describe('the stats merge and the attendance line', () => {
  const own = { id: 's1', averagePercentage: 71, attendanceRate: 90 };

  it('a student without a stats row keeps its own figures', () => {
    expect(withAcademicStats([own], [{ id: 'other', averagePercentage: 10 }])).toEqual([own]);
  });

  it('a stats row of no marked days gives a rate of 0 and a tooltip of zeros', () => {
    const [merged] = withAcademicStats(
      [own],
      [
        {
          id: 's1',
          averagePercentage: 60,
          attendanceRate: 0,
          attendancePresent: 0,
          attendanceLate: 0,
          attendanceAbsent: 0,
        },
      ],
    );
    expect(merged).toMatchObject({ averagePercentage: 60, attendanceRate: 0 });
    expect(attendanceTooltip(merged)).toBe('0 present · 0 late · 0 absent this term');
  });

  it.each([
    [{ attendancePresent: 40, attendanceLate: 2, attendanceAbsent: 3 }, '40 present · 2 late · 3 absent this term'],
    [{ attendancePresent: 4 }, '4 present · 0 late · 0 absent this term'],
    [{ attendanceLate: 2 }, undefined],
  ])('tooltip of %j', (student, text) => {
    expect(attendanceTooltip(student)).toBe(text);
  });
});

describe('scoreCircle', () => {
  it.each([
    [75, '#22C55E'],
    [65, '#3B82F6'],
    [50, '#FACC15'],
    [40, '#F97316'],
    [39, '#EF4444'],
  ])('%s%% is drawn in %s', (pct, color) => {
    expect(scoreCircle(pct, 52)).toMatchObject({ color, text: `${pct}%`, arc: true, radius: 24 });
  });

  it('covers its share of the circumference from the top', () => {
    const circle = scoreCircle(25, 52);
    expect(circle.dashOffset).toBeCloseTo(circle.circumference * 0.75);
  });

  it('without a figure is the empty circle', () => {
    expect(scoreCircle(null)).toMatchObject({ arc: false, color: '#CBD5E1', text: '—' });
  });
});

describe('filterStudents', () => {
  const students = [
    { id: 'a', class: { id: 'sec-1' }, department: 'science', sex: 'MALE', averagePercentage: 50 },
    { id: 'b', class: { id: 'sec-2' }, department: 'art', sex: 'FEMALE', averagePercentage: 70 },
    { id: 'c', class: 'sec-1', department: null, sex: 'FEMALE' },
    { id: 'd', class: { id: 'sec-2' }, department: 'art', sex: 'MALE', averagePercentage: 100 },
  ];
  const ids = (filter: Partial<typeof DEFAULT_STUDENT_FILTER>) =>
    filterStudents(students, { ...DEFAULT_STUDENT_FILTER, ...filter }).map((s) => s.id);

  it.each<[string, Partial<typeof DEFAULT_STUDENT_FILTER>, string[]]>([
    ['nothing chosen keeps everyone, graded or not', {}, ['a', 'b', 'c', 'd']],
    ['a section', { section: 'sec-1' }, ['a', 'c']],
    ['a class alone narrows nothing', { classId: 'cls-1' }, ['a', 'b', 'c', 'd']],
    ['a department, whatever its case', { department: 'Art' }, ['b', 'd']],
    ['a sex', { sex: 'FEMALE' }, ['b', 'c']],
    ['min is inclusive and max exclusive', { average: { min: 50, max: 70 } }, ['a']],
    ['a max of 100 keeps a perfect score', { average: { min: 60, max: 100 } }, ['b', 'd']],
    ['a narrowed range drops the ungraded', { average: { min: 0, max: 99 } }, ['a', 'b']],
    ['choices combine', { sex: 'MALE', department: 'art' }, ['d']],
  ])('%s', (_, filter, expected) => {
    expect(ids(filter)).toEqual(expected);
  });
});
