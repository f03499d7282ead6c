import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as joinCode from '../../../web/features/people/api/joinCode';
import * as nonTeachingStaff from '../../../web/features/people/api/nonTeachingStaff';
import * as parentLinks from '../../../web/features/people/api/parentLinks';
import * as schoolHouses from '../../../web/features/people/api/schoolHouses';
import * as studentDocuments from '../../../web/features/people/api/studentDocuments';
import * as studentRecords from '../../../web/features/people/api/studentRecords';

const documentsOf = (module: Record<string, unknown>) =>
  Object.entries(module).filter(([, value]) => (value as DocumentNode)?.kind === 'Document') as Array<
    [string, DocumentNode]
  >;

describe.each([
  ['student', studentDocuments],
  ['join code and pending staff', joinCode],
  ['parent link', parentLinks],
  ['staff-desk student', studentRecords],
  ['non-teaching staff', nonTeachingStaff],
  ["student form's house", schoolHouses],
])('%s operations', (_, module) => {
  const { schema } = buildAppSchema();
  it.each(documentsOf(module))('%s is one the school server answers', (__, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
