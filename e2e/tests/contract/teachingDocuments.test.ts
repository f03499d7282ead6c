import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as lessonNotes from '../../../web/features/teaching/api/lessonNotes';
import * as lessonNoteFile from '../../../web/features/teaching/api/lessonNoteFile';
import * as schemeFill from '../../../web/features/teaching/api/schemeFill';

const documents = Object.entries({ ...lessonNotes, ...lessonNoteFile, ...schemeFill }).filter(
  ([, value]) => typeof value === 'object' && value !== null && (value as { kind?: string }).kind === 'Document',
);

describe('lesson-note and scheme-fill operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents.filter(([name]) => name !== 'LESSON_NOTE_FIELDS'))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
    },
  );
});
