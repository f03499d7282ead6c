import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as equipment from '../../../web/features/assets/api/equipment';
import * as facilities from '../../../web/features/assets/api/facilities';
import * as maintenance from '../../../web/features/assets/api/maintenance';
import * as transport from '../../../web/features/transport/api/transport';

const documents = Object.entries({ ...facilities, ...equipment, ...maintenance, ...transport }).filter(
  ([, value]) => (value as DocumentNode)?.kind === 'Document',
) as Array<[string, DocumentNode]>;

describe('facility, equipment, maintenance and transport operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
