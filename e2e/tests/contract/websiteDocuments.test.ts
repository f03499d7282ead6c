import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as resultPins from '../../../web/features/website/api/resultPins';
import * as siteSubmissions from '../../../web/features/website/api/siteSubmissions';
import * as websiteItems from '../../../web/features/website/api/websiteItems';
import * as website from '../../../web/features/website/api/websiteOperations';

const documents = Object.entries({ ...website, ...websiteItems, ...siteSubmissions, ...resultPins }).filter(
  ([, value]) => (value as DocumentNode)?.kind === 'Document',
) as Array<[string, DocumentNode]>;

describe('school website operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
