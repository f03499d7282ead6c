import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminReportsLayout: () =>
      import('./components/AdminReportsLayout').then((m) => ({ default: m.AdminReportsLayout })),
    AdminWeeklyReports: () =>
      import('./components/AdminWeeklyReports').then((m) => ({ default: m.AdminWeeklyReports })),
    AdminMidTermReports: () =>
      import('./components/AdminMidTermReports').then((m) => ({ default: m.AdminMidTermReports })),
    AdminTerminalReports: () =>
      import('./components/AdminTerminalReports').then((m) => ({ default: m.AdminTerminalReports })),
    PersonalDevelopmentPage: () =>
      import('./components/PersonalDevelopmentPage').then((m) => ({ default: m.PersonalDevelopmentPage })),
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
    ClassDisciplinaryRecords: () =>
      import('./components/ClassDisciplinaryRecords').then((m) => ({ default: m.ClassDisciplinaryRecords })),
    StaffAdminTerminalReports: () =>
      import('./components/StaffAdminTerminalReports').then((m) => ({ default: m.StaffAdminTerminalReports })),
    StudentWeeklyReports: () =>
      import('./components/StudentWeeklyReports').then((m) => ({ default: m.StudentWeeklyReports })),
    StudentMidTermReports: () =>
      import('./components/StudentReportTables').then((m) => ({ default: m.StudentMidTermReports })),
    StudentTerminalReports: () =>
      import('./components/StudentReportTables').then((m) => ({ default: m.StudentTerminalReports })),
    StudentDisciplinaryRecords: () =>
      import('./components/StudentReportTables').then((m) => ({ default: m.StudentDisciplinaryRecords })),
    StudentGrades: () => import('./components/StudentGrades').then((m) => ({ default: m.StudentGrades })),
    StudentProgressTracker: () =>
      import('./components/StudentProgressTracker').then((m) => ({ default: m.StudentProgressTracker })),
    TeacherStudentProgress: () =>
      import('./components/StudentProgressTracker').then((m) => ({ default: m.TeacherStudentProgress })),
    TeacherStudentWeeklyReports: () =>
      import('./components/TeacherStudentReports').then((m) => ({ default: m.TeacherStudentWeeklyReports })),
    TeacherStudentMidTermReports: () =>
      import('./components/TeacherStudentReports').then((m) => ({ default: m.TeacherStudentMidTermReports })),
    TeacherStudentTerminalReports: () =>
      import('./components/TeacherStudentReports').then((m) => ({ default: m.TeacherStudentTerminalReports })),
    TeacherStudentTerminalReport: () =>
      import('./components/TeacherStudentReports').then((m) => ({ default: m.TeacherStudentTerminalReport })),
    TeacherStudentDisciplinary: () =>
      import('./components/TeacherStudentReports').then((m) => ({ default: m.TeacherStudentDisciplinary })),
  },
  settingsPanels: {
    cassScores: () =>
      import('./components/CassScoreRulesSettings').then((m) => ({ default: m.CassScoreRulesSettings })),
  },
};
