import { describe, expect, it } from 'vitest';
import { activeSessionId, withAcademicStats } from './useTeacherClass';

describe('withAcademicStats', () => {
  it('joins each student with its statistics row by id and leaves students without one unchanged', () => {
    const students = [
      { id: 'a', firstName: 'Ada', averagePercentage: 10 },
      { id: 'b', firstName: 'Bola' },
    ];
    const stats = [
      {
        id: 'a',
        classId: 'c',
        averagePercentage: 72.5,
        averagePercentageDifference: -2,
        attendanceRate: 90,
        attendancePercentage: 90,
        attendancePresent: 8,
        attendanceAbsent: 1,
        attendanceLate: 1,
        currentTermId: 't1',
        schoolId: 'not taken',
      },
    ];
    const [ada, bola] = withAcademicStats(students, stats);
    expect(ada).toEqual({
      id: 'a',
      firstName: 'Ada',
      averagePercentage: 72.5,
      averagePercentageDifference: -2,
      attendanceRate: 90,
      attendancePercentage: 90,
      attendancePresent: 8,
      attendanceAbsent: 1,
      attendanceLate: 1,
      currentTermId: 't1',
    });
    expect(bola).toBe(students[1]);
  });
});

describe('activeSessionId', () => {
  it.each([
    [{ sessionId: 's1', session: { id: 's2' } }, 's1'],
    [{ session: { id: 's2' } }, 's2'],
    [{ session: 's3' }, 's3'],
    [{}, null],
    [null, null],
  ])('of %j is %s', (school, id) => {
    expect(activeSessionId(school)).toBe(id);
  });
});
