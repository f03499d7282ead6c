import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as equipment from '../../../web/features/assets/api/equipment';
import * as facilities from '../../../web/features/assets/api/facilities';

const documents = Object.entries({ ...facilities, ...equipment }).filter(
  ([, value]) => (value as DocumentNode)?.kind === 'Document',
) as Array<[string, DocumentNode]>;

describe('facility and equipment operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
