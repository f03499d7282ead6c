import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as clubs from '../../../web/features/clubs/api/clubs';

describe('Clubs operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries(clubs).filter(([, value]) => typeof value === 'object' && 'kind' in value);
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
