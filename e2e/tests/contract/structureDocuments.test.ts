import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as sessionOperations from '../../../web/features/structure/api/sessionOperations';
import * as sessionSetup from '../../../web/features/structure/api/sessionSetup';

describe('session operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...sessionOperations, ...sessionSetup }).filter(
    ([, value]) => (value as DocumentNode)?.kind === 'Document',
  );

  it('covers every operation of the session manager and the set-up step', () => {
    expect(documents.map(([name]) => name).sort()).toEqual([
      'CREATE_SESSION',
      'CREATE_TERM',
      'DELETE_SESSION',
      'DELETE_TERM',
      'GET_SESSIONS',
      'SESSION_SETUP',
      'SESSION_UPDATE',
      'TERM_UPDATE',
    ]);
  });

  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as DocumentNode).map((error) => error.message)).toEqual([]);
  });
});
