import type { FeatureModule } from '../../graphql/feature.js';
import { ASSIGNMENT_PUSH_RULE } from './assignmentPush.js';
import { assignmentResolvers, assignmentTypeDefs } from './assignments.js';
import { assignmentViewResolvers, assignmentViewTypeDefs } from './assignmentViews.js';
import { lessonNoteResolvers, lessonNoteTypeDefs } from './lessonNotes.js';
import { LESSON_NOTE_PUSH_RULE } from './lessonNotePush.js';
import { schemeFillResolvers, schemeFillTypeDefs } from './schemeFill.js';
import { KEY_POINTS_PUSH_RULE, lessonAidResolvers, lessonAidTypeDefs, SUMMARY_PUSH_RULE } from './lessonAids.js';
import { lessonNoteImportResolvers, lessonNoteImportTypeDefs } from './lessonNoteImport.js';
import { curriculumTopicResolvers, curriculumTopicTypeDefs } from './curriculumTopics.js';
import { schemeOfWorkResolvers, schemeOfWorkTypeDefs } from './schemeOfWork.js';
import { SCHEME_WEEK_PUSH_RULE } from './schemeWeekPush.js';
import { lessonNoteReviewResolvers, lessonNoteReviewTypeDefs } from './lessonNoteReview.js';
import { schemeReviewResolvers, schemeReviewTypeDefs } from './schemeReview.js';
import { schemeImportResolvers, schemeImportTypeDefs } from './schemeImport.js';
import { curriculumLibraryResolvers, curriculumLibraryTypeDefs } from './curriculumLibrary.js';
import { learningContentResolvers, learningContentTypeDefs } from './learningContent.js';
import { teachingQualityResolvers, teachingQualityTypeDefs } from './teachingQuality.js';
import { DAILY_REPORT_PUSH_RULE, TEACHING_AID_PUSH_RULE } from './teachingRecordRules.js';

/** The teaching area: lesson notes and their review, schemes of work and their review, and assignments. */
export function teachingModule(): FeatureModule {
  return {
    typeDefs: [
      lessonNoteTypeDefs,
      schemeFillTypeDefs,
      assignmentTypeDefs,
      assignmentViewTypeDefs,
      schemeOfWorkTypeDefs,
      curriculumTopicTypeDefs,
      lessonNoteImportTypeDefs,
      lessonAidTypeDefs,
      lessonNoteReviewTypeDefs,
      schemeReviewTypeDefs,
      schemeImportTypeDefs,
      curriculumLibraryTypeDefs,
      learningContentTypeDefs,
      teachingQualityTypeDefs,
    ].join('\n'),
    resolvers: {
      Query: {
        ...lessonNoteResolvers.Query,
        ...schemeFillResolvers.Query,
        ...assignmentResolvers.Query,
        ...assignmentViewResolvers.Query,
        ...schemeOfWorkResolvers.Query,
        ...curriculumTopicResolvers.Query,
        ...lessonAidResolvers.Query,
        ...lessonNoteReviewResolvers.Query,
        ...schemeReviewResolvers.Query,
        ...learningContentResolvers.Query,
        ...teachingQualityResolvers.Query,
      },
      Mutation: {
        ...lessonNoteResolvers.Mutation,
        ...schemeFillResolvers.Mutation,
        ...assignmentResolvers.Mutation,
        ...assignmentViewResolvers.Mutation,
        ...schemeOfWorkResolvers.Mutation,
        ...curriculumTopicResolvers.Mutation,
        ...lessonNoteImportResolvers.Mutation,
        ...lessonAidResolvers.Mutation,
        ...lessonNoteReviewResolvers.Mutation,
        ...schemeReviewResolvers.Mutation,
        ...schemeImportResolvers.Mutation,
        ...curriculumLibraryResolvers.Mutation,
        ...learningContentResolvers.Mutation,
        ...teachingQualityResolvers.Mutation,
      },
      Subscription: schemeOfWorkResolvers.Subscription,
    },
    pushRules: {
      lesson_notes: LESSON_NOTE_PUSH_RULE,
      assignments: ASSIGNMENT_PUSH_RULE,
      scheme_of_work_weeks: SCHEME_WEEK_PUSH_RULE,
      lesson_key_points: KEY_POINTS_PUSH_RULE,
      lesson_summaries: SUMMARY_PUSH_RULE,
      teaching_aids: TEACHING_AID_PUSH_RULE,
      daily_reports: DAILY_REPORT_PUSH_RULE,
    },
  };
}
