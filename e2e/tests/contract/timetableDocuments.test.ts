import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as documents from '../../../web/features/timetable/api/modifyTimetableConstraints';

describe('fixed-period operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(documents).filter(([name]) => name.startsWith('MODIFY_')))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document as Parameters<typeof validate>[1]).map((error) => error.message)).toEqual([]);
    },
  );
});
