import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as welfare from '../../../web/features/welfare/api/welfareOperations';
import * as transportDesk from '../../../web/features/transport/api/staffDesk';
import * as laboratoryDesk from '../../../web/features/assets/api/staffEquipment';

// Fragments are checked inside the operations that spread them.
const documents = Object.entries({ ...welfare, ...transportDesk, ...laboratoryDesk }).filter(
  ([name, value]) => (value as DocumentNode)?.kind === 'Document' && !name.endsWith('_FIELDS'),
) as Array<[string, DocumentNode]>;

describe('sick bay, general support, transport desk and laboratory desk operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
