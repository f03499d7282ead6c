import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as parentSignals from '../../../web/features/grades/api/parentSignals';
import * as personalDevelopment from '../../../web/features/grades/api/personalDevelopment';
import * as reportChecks from '../../../web/features/grades/api/reportChecks';

describe('report administration, parent signals and personal development operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...parentSignals, ...personalDevelopment, ...reportChecks }).filter(
    ([, value]) => typeof value === 'object' && value !== null && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as Parameters<typeof validate>[1]).map((error) => error.message)).toEqual([]);
  });
});
