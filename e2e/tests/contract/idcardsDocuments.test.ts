import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as idCardPages from '../../../web/features/idcards/api/idCardPages';
import * as idCardSettings from '../../../web/features/idcards/api/idCardSettings';

describe('ID card operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries({ ...idCardSettings, ...idCardPages }))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document).map((error) => error.message)).toEqual([]);
    },
  );
});
