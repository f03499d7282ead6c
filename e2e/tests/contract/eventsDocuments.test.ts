import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as announcements from '../../../web/features/events/api/announcements';
import * as events from '../../../web/features/events/api/events';

describe('Events and announcements operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...events, ...announcements }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
