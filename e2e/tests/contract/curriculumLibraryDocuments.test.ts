import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as curriculumLibrary from '../../../web/features/teaching/api/curriculumLibrary';
import * as learningContent from '../../../web/features/teaching/api/learningContent';

const documents = Object.entries({ ...curriculumLibrary, ...learningContent }).filter(
  ([name, value]) =>
    !name.endsWith('_FIELDS') &&
    typeof value === 'object' &&
    value !== null &&
    (value as { kind?: string }).kind === 'Document',
);

describe('curriculum library and learning content operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
