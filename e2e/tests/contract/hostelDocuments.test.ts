import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as hostel from '../../../web/features/hostel/api/hostel';

const documents = Object.entries(hostel).filter(([, value]) => (value as DocumentNode)?.kind === 'Document') as Array<
  [string, DocumentNode]
>;

describe('hostel operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
