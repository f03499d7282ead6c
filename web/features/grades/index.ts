// What other areas use of grades and reports: the school's grade scale, the trend rule, the CASS
// score policy and totals, the report preferences helpers, the student page's disciplinary
// action and message dialogs, and the question view's grade list and individual script.
export {
  DEFAULT_GRADE_SCALE,
  gradeBandFor,
  gradeLetterFor,
  gradeLetters,
  gradeRemarkFor,
  gradeTone,
  normalizeGradeSystem,
  trendOf,
  type GradeBand,
  type GradeSystem,
  type GradeTone,
  type Trend,
} from '@qen/contract';
export { useGradeSystem } from './hooks/useGradeSystem';
export {
  REPORT_CARD_STYLES,
  renameLegacyRemarkKeys,
  stripTypenames,
  type TerminalReportStyle,
} from './utils/reportPreferences';
export {
  computeCassTotal,
  DEFAULT_CASS_SCORE_POLICY,
  normalizeCassScorePolicy,
  type CassScorePolicy,
  type CassTotal,
} from '@qen/contract';
export { ProgressBar } from './components/ProgressBar';
// The read-only report pieces, also under the names the pages about one student were built with.
export {
  bulletList,
  DetailField,
  DetailSection,
  DetailStat,
  formatPercent,
  formatReportDate,
  ReadOnlySection,
  ReadOnlyStat,
  ReportStatusBadge,
  StatusChip,
  TermSelect,
  ViewOnlyNote,
} from './components/ReadOnlyReports';
export { formatNumber, formatShortDate, humanizeLabel, ordinal, studentSortName } from './utils/readOnlyReports';
export { DisciplinaryRecordDetail, DisciplinaryRecordsView } from './components/DisciplinaryRecordsView';
export { MidTermReportDetail, MidTermReportsView } from './components/MidTermReportsView';
export { WeeklyReportDetail, WeeklyReportsView } from './components/WeeklyReportsView';
export { TerminalReportsList } from './components/TerminalReportsList';
export { ClassDisciplinaryRecords } from './components/ClassDisciplinaryRecords';
// The term choice of the pages about one student, under both names it is known by.
export { useReportTermPicker, useReportTermPicker as useStudentTermChoice } from './hooks/useReportTermPicker';
export { StudentRecordFrame } from './components/TeacherStudentReports';
export { DisciplinaryActionDialog, type DisciplinaryActionDialogProps } from './components/DisciplinaryActionDialog';
export { SendStudentMessageDialog, type SendStudentMessageDialogProps } from './components/SendStudentMessageDialog';
export { useTeacherTerms, type TermChoice } from './hooks/useTeacherTerms';
export { ReportStatusChip } from './components/ReportStatusChip';
export { midTermAttendancePercent, type MidTermReport } from './utils/midTermReport';
export { TeacherGrades, type TeacherGradesProps } from './components/TeacherGrades';
export { StudentPerformance, type StudentPerformanceProps } from './components/StudentPerformance';
// The announcements screen shows who has seen an announcement with the same dialog.
export { ParentSignals } from './components/ParentSignals';
export { MY_PARENT_SIGNALS_ACCESS, PARENT_SIGNALS_LIST, type ParentSignalsSummary } from './api/parentSignals';
