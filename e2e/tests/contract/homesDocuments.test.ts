import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as socialPostFeed from '../../../web/features/homes/api/socialPostFeed';
import * as upcoming from '../../../web/features/homes/api/upcomingCalendarItems';

describe("the homes' operations", () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...upcoming, ...socialPostFeed }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
