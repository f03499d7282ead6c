import type { FeatureModule } from '../../graphql/feature.js';
import { ASSIGNMENT_PUSH_RULE, assignmentResolvers, assignmentTypeDefs } from './assignments.js';
import { LESSON_NOTE_PUSH_RULE, lessonNoteResolvers, lessonNoteTypeDefs } from './lessonNotes.js';
import { schemeFillResolvers, schemeFillTypeDefs } from './schemeFill.js';
import { curriculumTopicResolvers, curriculumTopicTypeDefs } from './curriculumTopics.js';
import { SCHEME_WEEK_PUSH_RULE, schemeOfWorkResolvers, schemeOfWorkTypeDefs } from './schemeOfWork.js';

export { LESSON_NOTE_FILE_READING } from './lessonNotes.js';
export { recordSubmission } from './assignments.js';

/** The teaching area: lesson notes, filling the scheme of work from them, and assignments. */
export function teachingModule(): FeatureModule {
  return {
    typeDefs: [
      lessonNoteTypeDefs,
      schemeFillTypeDefs,
      assignmentTypeDefs,
      schemeOfWorkTypeDefs,
      curriculumTopicTypeDefs,
    ].join('\n'),
    resolvers: {
      Query: {
        ...lessonNoteResolvers.Query,
        ...schemeFillResolvers.Query,
        ...assignmentResolvers.Query,
        ...schemeOfWorkResolvers.Query,
        ...curriculumTopicResolvers.Query,
      },
      Mutation: {
        ...lessonNoteResolvers.Mutation,
        ...schemeFillResolvers.Mutation,
        ...assignmentResolvers.Mutation,
        ...schemeOfWorkResolvers.Mutation,
        ...curriculumTopicResolvers.Mutation,
      },
      Subscription: schemeOfWorkResolvers.Subscription,
    },
    pushRules: {
      lesson_notes: LESSON_NOTE_PUSH_RULE,
      assignments: ASSIGNMENT_PUSH_RULE,
      scheme_of_work_weeks: SCHEME_WEEK_PUSH_RULE,
    },
  };
}
