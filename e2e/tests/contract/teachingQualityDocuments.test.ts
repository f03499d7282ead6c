import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as observations from '../../../web/features/teaching/api/qualityObservations';
import * as quality from '../../../web/features/teaching/api/teachingQuality';

const documents = Object.entries({ ...quality, ...observations }).filter(
  ([, value]) => typeof value === 'object' && value !== null && (value as { kind?: string }).kind === 'Document',
);

describe('teaching-quality operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
