// What other areas use of teaching: the lesson-note label and preview, and the teacher's choice of
// subject, class and term that the assignment and scheme-of-work screens share.
export { htmlToSnippet, lessonNoteLabel, OBJECTIVE_PROMPT } from './utils/lessonNotes';
export { useTeacherTeachingOptions } from './hooks/useTeacherTeachingOptions';
export { SubjectSectionPicker } from './components/SubjectSectionPicker';
