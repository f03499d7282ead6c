import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import { AI_WRITING_ASSIST } from '../../../web/core/ui/richText/ai/aiWriting';

describe("the rich-text editor's operations", () => {
  it('the writing assistant asks what the school server answers', () => {
    const { schema } = buildAppSchema();
    expect(validate(schema, AI_WRITING_ASSIST).map((error) => error.message)).toEqual([]);
  });
});
