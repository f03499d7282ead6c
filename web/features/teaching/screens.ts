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
    TeacherSchemeOfWork: () =>
      import('./components/TeacherSchemeOfWork').then((m) => ({ default: m.TeacherSchemeOfWork })),
  },
};
