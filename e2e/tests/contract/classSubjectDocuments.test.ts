import { isDocumentNode } from '@apollo/client/utilities';
import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as classSections from '../../../web/features/structure/api/classSections';
import * as subjects from '../../../web/features/structure/api/subjects';

/** Every document the class list and the subject screens send, the assignment ones of both sides. */
function documentsOf(module: Record<string, unknown>): Array<[string, DocumentNode]> {
  return Object.entries(module).flatMap(([name, value]): Array<[string, DocumentNode]> => {
    if (isDocumentNode(value)) return [[name, value]];
    if (value && typeof value === 'object') {
      return Object.entries(value).flatMap(([side, inner]): Array<[string, DocumentNode]> =>
        isDocumentNode(inner) ? [[`${name}.${side}`, inner]] : [],
      );
    }
    return [];
  });
}

describe('class section and subject operations', () => {
  const { schema } = buildAppSchema();
  const documents = [...documentsOf(classSections), ...documentsOf(subjects)];
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
