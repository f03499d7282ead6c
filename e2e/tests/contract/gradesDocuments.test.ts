import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as cassScoreRules from '../../../web/features/grades/api/cassScoreRules';
import * as midTermReports from '../../../web/features/grades/api/midTermReports';
import * as reportPreferences from '../../../web/features/grades/api/reportPreferencesSetup';
import * as terminalReports from '../../../web/features/grades/api/terminalReports';
import * as weeklyReports from '../../../web/features/grades/api/weeklyReports';

describe('grades and reports operations', () => {
  const { schema } = buildAppSchema();
  // The report fragment is checked inside the operations that spread it.
  const documents = Object.entries({
    ...cassScoreRules,
    ...reportPreferences,
    ...terminalReports,
    ...midTermReports,
    ...weeklyReports,
  }).filter(([name]) => !name.endsWith('_FIELDS'));
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
