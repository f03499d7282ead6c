export { recordQuestionSetChange } from './teacherActivity.js';
