import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminExamsLayout: () => import('./components/AdminExamsLayout').then((m) => ({ default: m.AdminExamsLayout })),
    Exams: () => import('./components/Exams').then((m) => ({ default: m.Exams })),
    AdminQuestionsLayout: () =>
      import('./components/AdminQuestionsLayout').then((m) => ({ default: m.AdminQuestionsLayout })),
    AllQuestions: () => import('./components/AllQuestions').then((m) => ({ default: m.AllQuestions })),
    TeacherQuestionsLayout: () =>
      import('./components/TeacherQuestionsLayout').then((m) => ({ default: m.TeacherQuestionsLayout })),
    TeacherQuestions: () => import('./components/TeacherQuestions').then((m) => ({ default: m.TeacherQuestions })),
    ExamDetail: () => import('./components/ExamTypes').then((m) => ({ default: m.ExamTypes })),
    ExamTypeDetail: () => import('./components/ExamTypeDetails').then((m) => ({ default: m.ExamTypeDetails })),
    ExamMonitor: () => import('./components/ExamMonitor').then((m) => ({ default: m.ExamMonitor })),
    ExamQualityPage: () => import('./components/ExamQualityPage').then((m) => ({ default: m.ExamQualityPage })),
    ExamAnalytics: () => import('./components/ExamAnalytics').then((m) => ({ default: m.ExamAnalytics })),
    ExamTypeAnalytics: () => import('./components/ExamTypeAnalytics').then((m) => ({ default: m.ExamTypeAnalytics })),
    Details: () => import('./components/Details').then((m) => ({ default: m.Details })),
    NewQuestion: () => import('./components/QuestionEditor').then((m) => ({ default: m.NewQuestion })),
    EditQuestion: () => import('./components/QuestionEditor').then((m) => ({ default: m.EditQuestion })),
    TeacherNewQuestion: () => import('./components/QuestionEditor').then((m) => ({ default: m.TeacherNewQuestion })),
    TeacherEditQuestion: () => import('./components/QuestionEditor').then((m) => ({ default: m.TeacherEditQuestion })),
    FlaggedQuestionsReviewQueue: () =>
      import('./components/FlaggedQuestionsReviewQueue').then((m) => ({ default: m.FlaggedQuestionsReviewQueue })),
    ExamTypeQuestionsReview: () =>
      import('./components/ExamTypeQuestionsReview').then((m) => ({ default: m.ExamTypeQuestionsReview })),
    QuestionPreview: () => import('./components/QuestionPreview').then((m) => ({ default: m.QuestionPreview })),
    ImportQuestionsPanel: () =>
      import('./components/ImportQuestionsPanel').then((m) => ({ default: m.ImportQuestionsPanel })),
    TeacherQuestionDetail: () =>
      import('./components/TeacherQuestionDetail').then((m) => ({ default: m.TeacherQuestionDetail })),
  },
};
