import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as attendance from '../../../web/features/attendance/api/attendanceOperations';

describe('student attendance operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(attendance))('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
