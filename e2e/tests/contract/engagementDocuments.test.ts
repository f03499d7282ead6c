import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as engagement from '../../../web/features/engagement/api/engagement';
import * as gamification from '../../../web/features/engagement/api/gamification';
import * as houses from '../../../web/features/engagement/api/houses';

describe('Student engagement operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...engagement, ...gamification, ...houses }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
