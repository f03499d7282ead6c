import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as accountability from '../../../web/features/attendance/api/accountability';
import * as staffDuties from '../../../web/features/attendance/api/staffDuties';

describe('staff duty and accountability operations', () => {
  const { schema } = buildAppSchema();
  const operations = Object.entries({ ...staffDuties, ...accountability }).filter(
    ([name]) => !name.endsWith('_FIELDS'),
  );
  it.each(operations)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
