import { validate, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as feeOperations from '../../../web/features/finance/api/feeOperations';
import * as financeOperations from '../../../web/features/finance/api/financeOperations';
import * as financeScreenOperations from '../../../web/features/finance/api/financeScreenOperations';
import * as paymentSettingsOperations from '../../../web/features/finance/api/paymentSettingsOperations';
import * as scholarshipOperations from '../../../web/features/finance/api/scholarshipOperations';

const FRAGMENTS = ['FEE_STRUCTURE_FIELDS', 'STUDENT_FEE_INVOICE_FIELDS'];
const documents = Object.entries({
  ...feeOperations,
  ...financeOperations,
  ...financeScreenOperations,
  ...paymentSettingsOperations,
  ...scholarshipOperations,
}).filter(([name, value]) => (value as DocumentNode)?.kind === 'Document' && !FRAGMENTS.includes(name)) as Array<
  [string, DocumentNode]
>;

describe('finance operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
