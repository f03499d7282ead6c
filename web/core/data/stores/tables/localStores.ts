/**
 * Stores only the page keeps: caches, working copies and figures it computes itself. The synced
 * stores are described in `@qen/contract` (its `stores/` folder), which the school's server reads
 * too.
 */
import type { StoreDefinition } from '../storeDefinition';

export const LOCAL_STORES: readonly StoreDefinition[] = [
  { name: 'id_card_cache', encrypted: ['admin'], sensitive: ['data'], json: ['data'] },
  // Timetable working copies.
  { name: 'class_timetables' },
  { name: 'timetable_constraint_grids', json: ['constraints'] },
  { name: 'timetable_constraint_meta', json: ['teacher_availability_ids', 'shared_facilities'] },
  // Question drafts.
  { name: 'question_sets', json: ['sections', 'comments', 'grade_ids'] },
  { name: 'question_categories', json: ['sections', 'reasons', 'grade_ids'] },
  {
    name: 'grades',
    json: ['cass_scores'],
    required: ['id', 'studentId'],
    numeric: ['score', 'total'],
    pullRequired: ['id', 'studentId'],
  },
  { name: 'lesson_note_files', encrypted: ['admin', 'teacher'], sensitive: ['data'] },
  { name: 'asset_categories' },
  // Figures computed on this machine.
  { name: 'risk_weights' },
  { name: 'student_engagement' },
  { name: 'school_health_reports', json: ['data'] },
  { name: 'library' },
];
