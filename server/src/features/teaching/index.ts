export { recordSubmission } from './assignmentSubmissions.js';
export { LEARNING_CONTENT } from './learningContent.js';
export { recordSelfQuizAttempt } from './lessonAids.js';
export { ReadersBusyError, readLessonNoteFileOffThread } from './lessonNoteReader.js';
export { escapeHtml } from './schemeFill.js';
