export { recordSubmission } from './assignmentSubmissions.js';
export { LEARNING_CONTENT } from './learningContentRecords.js';
export { recordSelfQuizAttempt } from './selfQuizAttempts.js';
export { ReadersBusyError, readLessonNoteFileOffThread } from './lessonNoteReader.js';
export { escapeHtml } from './schemeFill.js';
