/** Read-only stores over the student statistics views. */
import type { StoreDefinition } from '../storeDefinition';

export const STATISTICS_VIEW_STORES: readonly StoreDefinition[] = [
  { name: 'student_academic_stats', view: {} },
  { name: 'student_grade_trends', view: {}, json: ['grade_trends', 'subject_grade_trends', 'recent_grades'] },
  { name: 'student_risk_scores', view: { key: 'student_id' } },
  { name: 'student_risk_summary', view: { key: 'student_id' } },
];
