import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as discipline from '../../../web/features/grades/api/discipline';

describe('discipline, house and student message operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(discipline))('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
