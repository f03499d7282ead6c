// What other areas use of the question bank: the page header and table, the findings list of the
// paper and results checks, and the override of a change the checks refused (also under the names
// the grades screens know them by).
export {
  GenericHeader,
  type GenericHeaderProps,
  type HeaderButton,
  type HeaderLabel,
  type HeaderTab,
} from './components/GenericHeader';
export { ComponentTable, type ComponentTableData } from './components/ComponentTable';
export { QualityFindingList, QualityFindingList as FindingsList } from './components/QualityFindingList';
export { PaperCheckReport } from './components/PaperCheckReport';
export { PaperChecksPanel } from './components/PaperChecksPanel';
export { DraftsInProgress } from './components/DraftsInProgress';
// The admissions desk hosts the entrance exam's access codes.
export { EntranceExamCodes } from './components/EntranceExamCodes';
export { useAssessmentOverride, useAssessmentOverride as useOverrideReason } from './hooks/useAssessmentOverride';
export {
  FINDING_SEVERITY_DISPLAY,
  refusalFindings,
  severityDisplay,
  type AssessmentFinding,
  type FindingSeverity,
} from './utils/assessmentQuality';
export {
  QUESTION_STATUS_LABELS,
  RUBRIC_LEVELS,
  hasRubric,
  normaliseEnumText,
  normaliseRubric,
  questionSetTotals,
  questionStatusBlock,
  validateQuestion,
  type QuestionItem,
  type QuestionSection,
  type QuestionSetRow,
  type Rubric,
} from './utils/questionSet';
// The small help icon with a hover text, which other editors use too.
export { Tip, type TipProps } from './components/Tip';
// The subjects and class levels a teacher teaches (the CASS sheet's pickers too).
export { useSubjectEntries } from './hooks/useSubjectEntries';
// The analytics pages of oversight lay out their reports with the exam analytics' PDF and button.
export {
  AnalyticsReportPdf,
  BADGE_TONES,
  type AnalyticsReportProps,
  type ReportColumn,
  type ReportHighlight,
  type ReportRow,
  type ReportSection,
  type ReportStat,
} from './components/AnalyticsReportPdf';
export { AnalyticsDownloadButton } from './components/AnalyticsDownloadButton';
export { useSchoolLogo } from './hooks/useSchoolLogo';
export { letterGrade } from './utils/letterGrade';
// The homes' "Coming up" block opens an exam's timetable; the exam page publishes it.
export {
  EXAM_TIMETABLE,
  PUBLISH_EXAM,
  UNPUBLISH_EXAM,
  type ExamPublication,
  type ExamTimetableAnswer,
} from './api/examDetailOperations';
