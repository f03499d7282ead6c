import { buildFaq } from './faqSource';
import { attendance, lessons } from './teacher/attendanceLessons';
import { cass, myClass, schedule } from './teacher/classCassSchedule';
import { account, assignments, offline, questions, sports } from './teacher/workAndAccount';

/** The teacher's questions, topic by topic. */
export const teacherFaq = buildFaq([
  ['attendance', attendance],
  ['lessons', lessons],
  ['class', myClass],
  ['cass', cass],
  ['schedule', schedule],
  ['assignments', assignments],
  ['questions', questions],
  ['sports', sports],
  ['offline', offline],
  ['account', account],
]);
