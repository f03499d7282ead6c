import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as bankDocuments from '../../../web/features/exams/api/questionBankOperations';
import * as reviewDocuments from '../../../web/features/exams/api/questionReviewOperations';

describe('question bank operations', () => {
  const { schema } = buildAppSchema();
  const operations = Object.entries({ ...bankDocuments, ...reviewDocuments }).filter(
    ([, value]) => typeof value === 'object' && value && 'kind' in value,
  );
  it.each(operations)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
