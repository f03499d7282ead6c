import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as documents from '../../../web/features/people/api/studentDocuments';

describe('student operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(documents))('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
