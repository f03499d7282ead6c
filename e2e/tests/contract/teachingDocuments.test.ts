import { validate } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import * as assignments from '../../../web/features/teaching/api/assignments';
import * as assignmentGrading from '../../../web/features/teaching/api/assignmentGrading';
import * as lessonAids from '../../../web/features/teaching/api/lessonAids';
import * as lessonNotes from '../../../web/features/teaching/api/lessonNotes';
import * as lessonNoteFile from '../../../web/features/teaching/api/lessonNoteFile';
import * as lessonNoteReview from '../../../web/features/teaching/api/lessonNoteReview';
import * as schemeFill from '../../../web/features/teaching/api/schemeFill';
import * as schemeOfWork from '../../../web/features/teaching/api/schemeOfWork';
import * as schemeReview from '../../../web/features/teaching/api/schemeReview';
import * as schemeImport from '../../../web/features/teaching/api/schemeImport';

const documents = Object.entries({
  ...lessonNotes,
  ...lessonNoteFile,
  ...schemeFill,
  ...assignments,
  ...assignmentGrading,
  ...schemeOfWork,
  ...lessonAids,
  ...lessonNoteReview,
  ...schemeReview,
  ...schemeImport,
}).filter(
  ([, value]) => typeof value === 'object' && value !== null && (value as { kind?: string }).kind === 'Document',
);

describe('lesson-note, scheme-fill and assignment operations', () => {
  const { schema } = buildAppSchema();
  it.each(documents.filter(([name]) => !name.endsWith('_FIELDS')))(
    '%s is one the school server answers',
    (_, document) => {
      expect(validate(schema, document as never).map((error) => error.message)).toEqual([]);
    },
  );
});
