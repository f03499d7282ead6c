import type { FeatureModule } from '../../graphql/feature.js';
import { ASSIGNMENT_PUSH_RULE, assignmentResolvers, assignmentTypeDefs } from './assignments.js';
import { LESSON_NOTE_PUSH_RULE, lessonNoteResolvers, lessonNoteTypeDefs } from './lessonNotes.js';
import { schemeFillResolvers, schemeFillTypeDefs } from './schemeFill.js';

export { LESSON_NOTE_FILE_READING } from './lessonNotes.js';
export { recordSubmission } from './assignments.js';

/** The teaching area: lesson notes, filling the scheme of work from them, and assignments. */
export function teachingModule(): FeatureModule {
  return {
    typeDefs: [lessonNoteTypeDefs, schemeFillTypeDefs, assignmentTypeDefs].join('\n'),
    resolvers: {
      Query: { ...lessonNoteResolvers.Query, ...schemeFillResolvers.Query, ...assignmentResolvers.Query },
      Mutation: {
        ...lessonNoteResolvers.Mutation,
        ...schemeFillResolvers.Mutation,
        ...assignmentResolvers.Mutation,
      },
    },
    pushRules: { lesson_notes: LESSON_NOTE_PUSH_RULE, assignments: ASSIGNMENT_PUSH_RULE },
  };
}
