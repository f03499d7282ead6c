/** Stores of the exam tables: exams, their papers and questions, exam sessions and access codes. */
import type { StoreDefinition } from '../storeDefinition';

export const EXAMS_STORES: readonly StoreDefinition[] = [
  {
    name: 'exams',
    encrypted: ['admin'],
    json: ['type_ids', 'settings'],
    columns: { event: 'event_id', types: 'type_ids' },
    required: ['id'],
    pullRequired: ['id', 'name'],
    sync: { admin: { list: ['GET_EXAMS', 'exams'] }, teacher: { list: ['GET_EXAMS', 'exams'] } },
  },
  {
    name: 'questions',
    encrypted: ['admin', 'teacher'],
    json: ['options', 'tags', 'section_ids', 'sections', 'stats', 'comments', 'grade_ids', 'created_by'],
    // A set's sections and comments are its own content, not references to other records.
    rawJson: ['sections', 'comments'],
    columns: { grades: 'grade_ids' },
    sync: { admin: { list: ['GET_QUESTIONS', 'questions'] }, teacher: { list: ['GET_QUESTIONS', 'questions'] } },
  },
  {
    name: 'exam_types',
    encrypted: ['admin'],
    json: ['question_ids', 'invigilator_ids', 'settings', 'student_overrides'],
    columns: { questions: 'question_ids', event: 'event_id', invigilators: 'invigilator_ids' },
    label: 'Exam papers',
    sync: { admin: { list: ['GET_EXAM_TYPES', 'examTypes'] }, teacher: { list: ['GET_EXAM_TYPES', 'examTypes'] } },
  },
  { name: 'question_sets', json: ['sections', 'comments', 'grade_ids'] },
  { name: 'question_categories', json: ['sections', 'reasons', 'grade_ids'] },
  {
    name: 'student_exam_sessions',
    json: ['responses', 'last_target'],
    pullRequired: ['id', 'studentId', 'examId', 'examTypeId'],
    sync: { admin: {} },
  },
  {
    name: 'exam_access_codes',
    json: ['redemptions'],
    pullRequired: ['id', 'examTypeId', 'schoolId'],
    sync: { admin: {} },
  },
];
