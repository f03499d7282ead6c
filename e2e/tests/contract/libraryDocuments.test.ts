import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as operations from '../../../web/features/library/api/libraryOperations';

const documents = Object.entries(operations).filter(
  ([name, value]) => (value as DocumentNode)?.kind === 'Document' && name !== 'LIBRARY_FIELDS',
) as Array<[string, DocumentNode]>;

describe('library operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
