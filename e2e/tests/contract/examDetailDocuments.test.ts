import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as detailDocuments from '../../../web/features/exams/api/examDetailOperations';
import * as monitorDocuments from '../../../web/features/exams/api/examMonitorOperations';

describe('exam page and live monitor operations', () => {
  const { schema } = buildAppSchema();
  const operations = Object.entries({ ...detailDocuments, ...monitorDocuments }).filter(
    ([, value]) => typeof value === 'object' && value && 'kind' in value,
  );
  it.each(operations)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
