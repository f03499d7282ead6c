import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as staffAttendance from '../../../web/features/attendance/api/staffAttendance';

describe('staff attendance operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(staffAttendance))('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
