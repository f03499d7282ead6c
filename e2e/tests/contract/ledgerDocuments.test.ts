import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as ledger from '../../../web/features/ledger/api/ledgerOperations';
import * as corrections from '../../../web/features/ledger/api/scoreCorrection';

describe('ledger operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...ledger, ...corrections }).filter(
    ([name, value]) => typeof value === 'object' && 'kind' in value && name !== 'LEDGER_EVENT_FIELDS',
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
