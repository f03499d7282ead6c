import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as socialPosts from '../../../web/features/social/api/socialPosts';
import * as sportsMeets from '../../../web/features/sports/api/sportsMeets';
import * as voteCategories from '../../../web/features/sports/api/voteCategories';

describe("the social posts' and house awards' operations", () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...socialPosts, ...voteCategories, ...sportsMeets }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
