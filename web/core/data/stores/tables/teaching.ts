/** Stores of the teaching tables: assignments, lesson notes and summaries, key points, the scheme of work and teaching aids. */
import type { StoreDefinition } from '../storeDefinition';

export const TEACHING_STORES: readonly StoreDefinition[] = [
  {
    name: 'assignments',
    encrypted: ['teacher'],
    sensitive: ['instructions', 'questions', 'resources'],
    json: ['instructions', 'questions', 'resources', 'grade_entries', 'submissions'],
    // Questions, marks and submissions carry ids of their own but are kept whole, as the screens show them.
    rawJson: ['questions', 'grade_entries', 'submissions'],
    columns: { class: 'class_id' },
    required: ['id', 'classId'],
    pullRequired: ['id', 'classId'],
    teacherScoped: 8,
    sync: { admin: {}, teacher: {} },
  },
  {
    name: 'lesson_notes',
    json: ['flags', 'attachment'],
    // The administrator's flags are kept whole (comment, time, resolved), not as a list of their ids.
    rawJson: ['flags'],
    pullRequired: ['id', 'teacherId', 'classSectionId'],
    sync: { admin: {}, teacher: {} },
  },
  { name: 'lesson_summaries', pullRequired: ['id', 'teacherId', 'classSectionId'], sync: { admin: {}, teacher: {} } },
  {
    name: 'lesson_key_points',
    json: ['key_points'],
    pullRequired: ['id', 'teacherId', 'classSectionId'],
    label: 'Key points',
    sync: { admin: {}, teacher: {} },
  },
  {
    name: 'scheme_of_work_weeks',
    json: ['topics', 'resources', 'locked_by', 'last_edited_by'],
    pullRequired: ['id', 'schemeOfWorkId'],
    merge: 'VERSION_AWARE',
    label: 'Scheme of work',
    sync: { admin: {}, teacher: {} },
  },
  {
    name: 'teaching_aids',
    json: ['tags', 'class_ids'],
    columns: { fileUrl: 'url', gradeLevel: 'class_level', uploadedBy: 'teacher_id' },
    sync: { admin: {}, teacher: {} },
  },
  { name: 'lesson_note_files', encrypted: ['admin', 'teacher'], sensitive: ['data'] },
];
