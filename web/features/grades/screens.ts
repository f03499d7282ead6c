import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminDisciplinaryReports: () =>
      import('./components/AdminDisciplinaryReports').then((m) => ({ default: m.AdminDisciplinaryReports })),
    DisciplinaryActionDialog: () =>
      import('./components/DisciplinaryActionDialog').then((m) => ({ default: m.DisciplinaryActionDialog })),
    StudentMessageDialog: () =>
      import('./components/SendStudentMessageDialog').then((m) => ({ default: m.SendStudentMessageDialog })),
    AdminReportSettings: () =>
      import('./components/AdminReportSettings').then((m) => ({ default: m.AdminReportSettings })),
    TeacherCassLayout: () => import('./components/TeacherCassLayout').then((m) => ({ default: m.TeacherCassLayout })),
    TeacherCass: () => import('./components/TeacherCass').then((m) => ({ default: m.TeacherCass })),
    TerminalReport: () => import('./components/TerminalReport').then((m) => ({ default: m.TerminalReport })),
    MidTermReport: () => import('./components/MidTermReport').then((m) => ({ default: m.MidTermReport })),
    WeeklyReport: () => import('./components/WeeklyReports').then((m) => ({ default: m.WeeklyReports })),
    TeacherGrades: () => import('./components/TeacherGrades').then((m) => ({ default: m.TeacherGrades })),
    StudentPerformance: () =>
      import('./components/StudentPerformance').then((m) => ({ default: m.StudentPerformance })),
    GradeDeletionReviewQueue: () =>
      import('./components/GradeRequestQueue').then((m) => ({ default: m.GradeDeletionReviewQueue })),
    GradeModificationReviewQueue: () =>
      import('./components/GradeRequestQueue').then((m) => ({ default: m.GradeModificationReviewQueue })),
    StaffAdminResultChanges: () =>
      import('./components/StaffAdminResultChanges').then((m) => ({ default: m.StaffAdminResultChanges })),
  },
  settingsPanels: {
    cassScores: () =>
      import('./components/CassScoreRulesSettings').then((m) => ({ default: m.CassScoreRulesSettings })),
  },
};
