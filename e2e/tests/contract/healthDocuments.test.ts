import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as benchmark from '../../../web/features/health/api/benchmarkOperations';
import * as health from '../../../web/features/health/api/healthOperations';

describe('health report and benchmarking operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...health, ...benchmark }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
