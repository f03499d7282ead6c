import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    TeacherLessonNotesLayout: () =>
      import('./components/TeachingLayouts').then((m) => ({ default: m.TeacherLessonNotesLayout })),
    TeacherAssignmentsLayout: () =>
      import('./components/TeachingLayouts').then((m) => ({ default: m.TeacherAssignmentsLayout })),
    TeacherAssignmentDetailPage: () =>
      import('./components/TeacherAssignmentDetailPage').then((m) => ({ default: m.TeacherAssignmentDetailPage })),
    TeacherAssignments: () =>
      import('./components/TeacherAssignments').then((m) => ({ default: m.TeacherAssignments })),
    TeacherLessonNotes: () =>
      import('./components/TeacherLessonNotes').then((m) => ({ default: m.TeacherLessonNotes })),
    AdminAssignmentsLayout: () =>
      import('./components/TeachingLayouts').then((m) => ({ default: m.AdminAssignmentsLayout })),
    AdminAssignments: () => import('./components/AdminAssignments').then((m) => ({ default: m.AdminAssignments })),
    ClassAssignments: () => import('./components/ClassAssignments').then((m) => ({ default: m.ClassAssignments })),
    StudentAssignments: () =>
      import('./components/StudentAssignments').then((m) => ({ default: m.StudentAssignments })),
    TeacherLessonKeyPoints: () =>
      import('./components/TeacherLessonKeyPoints').then((m) => ({ default: m.TeacherLessonKeyPoints })),
    TeacherLessonSummary: () =>
      import('./components/TeacherLessonSummary').then((m) => ({ default: m.TeacherLessonSummary })),
    TeacherSelfQuizResults: () =>
      import('./components/TeacherSelfQuizResults').then((m) => ({ default: m.TeacherSelfQuizResults })),
    TeacherSchemeOfWork: () =>
      import('./components/TeacherSchemeOfWork').then((m) => ({ default: m.TeacherSchemeOfWork })),
    AdminCurriculum: () => import('./components/AdminCurriculum').then((m) => ({ default: m.AdminCurriculum })),
    AdminLessonNoteSpotCheck: () =>
      import('./components/AdminLessonNoteSpotCheck').then((m) => ({ default: m.AdminLessonNoteSpotCheck })),
    AdminSchemeOfWorkDashboard: () =>
      import('./components/AdminSchemeOfWorkDashboard').then((m) => ({ default: m.AdminSchemeOfWorkDashboard })),
    AdminSchemeOfWorkConflicts: () =>
      import('./components/AdminSchemeOfWorkConflicts').then((m) => ({ default: m.AdminSchemeOfWorkConflicts })),
    AdminSchemeOfWorkImport: () =>
      import('./components/AdminSchemeOfWorkImport').then((m) => ({ default: m.AdminSchemeOfWorkImport })),
    AdminCurriculumLibrary: () =>
      import('./components/AdminCurriculumLibrary').then((m) => ({ default: m.AdminCurriculumLibrary })),
    LearningContentManager: () =>
      import('./components/LearningContentManager').then((m) => ({ default: m.LearningContentManager })),
    TeachingQuality: () => import('./components/TeachingQuality').then((m) => ({ default: m.TeachingQuality })),
  },
};
