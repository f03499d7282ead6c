import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as awards from '../../../web/features/awards/api/awards';

describe('Awards operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries(awards).filter(([, value]) => typeof value === 'object' && 'kind' in value);
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
