import type { FeatureModule } from '../../graphql/feature.js';
import { LESSON_NOTE_PUSH_RULE, lessonNoteResolvers, lessonNoteTypeDefs } from './lessonNotes.js';
import { schemeFillResolvers, schemeFillTypeDefs } from './schemeFill.js';

export { LESSON_NOTE_FILE_READING } from './lessonNotes.js';

/** The teaching area: lesson notes and filling the scheme of work from them. */
export function teachingModule(): FeatureModule {
  return {
    typeDefs: [lessonNoteTypeDefs, schemeFillTypeDefs].join('\n'),
    resolvers: {
      Query: { ...lessonNoteResolvers.Query, ...schemeFillResolvers.Query },
      Mutation: { ...lessonNoteResolvers.Mutation, ...schemeFillResolvers.Mutation },
    },
    pushRules: { lesson_notes: LESSON_NOTE_PUSH_RULE },
  };
}
