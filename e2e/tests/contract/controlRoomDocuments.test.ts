import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as opsRoom from '../../../web/features/control-room/api/opsRoom';
import * as lessonCover from '../../../web/features/cover/api/lessonCover';

describe('Control Room and lesson cover operations', () => {
  const { schema } = buildAppSchema();
  const documents = Object.entries({ ...opsRoom, ...lessonCover }).filter(
    ([, value]) => typeof value === 'object' && 'kind' in value,
  );
  it.each(documents)('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
  });
});
