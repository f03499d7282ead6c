import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as cassScoreRules from '../../../web/features/grades/api/cassScoreRules';
import * as reportPreferences from '../../../web/features/grades/api/reportPreferencesSetup';

describe('grades and reports operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...cassScoreRules, ...reportPreferences });
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });
});
