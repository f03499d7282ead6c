import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as attendanceSettings from '../../../web/features/attendance/api/attendanceSettings';
import * as lessonCheckIn from '../../../web/features/attendance/api/lessonCheckIn';
import * as periodBoard from '../../../web/features/attendance/api/periodAttendanceBoard';

describe('lesson check-in and attendance settings operations', () => {
  const { schema, publicFields } = buildAppSchema();
  it.each(Object.entries({ ...lessonCheckIn, ...attendanceSettings, ...periodBoard }))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document).map((error) => error.message)).toEqual([]);
    },
  );

  it('lets a classroom screen read its info without a sign-in, and nothing else of the area', () => {
    expect(publicFields.has('classroomDeviceInfo')).toBe(true);
    for (const field of ['classReps', 'setClassReps', 'classroomQrCodes', 'schoolDevices', 'createDevice', 'school']) {
      expect(publicFields.has(field)).toBe(false);
    }
  });
});
