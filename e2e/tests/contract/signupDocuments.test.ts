import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as documents from '../../../web/features/signup/signupDocuments';

describe('sign-up and set-up operations', () => {
  const { schema } = buildAppSchema();
  it.each(Object.entries(documents))('%s is one the school server answers', (_, document) => {
    expect(validate(schema, document).map((error) => error.message)).toEqual([]);
  });

  it.each(Object.entries(documents))('%s asks for no password back', (_, document) => {
    expect(
      document.loc?.source.body.replace(/\(\$email: String!, \$password: String!\)|password: \$password/g, ''),
    ).not.toMatch(/password/);
  });
});
