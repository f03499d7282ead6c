import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as continuity from '../../../web/features/continuity/api/continuityOperations';

describe('School continuity operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries(continuity).filter(([, value]) => typeof value === 'object' && 'kind' in value);
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
