/**
 * Exam analytics worked out on this computer from the local database, without the server: read-only
 * SQL over exams, their types, sittings, question sets and grade records. Every function gives its
 * empty result (zeros, nulls or []) when no database is open, when its key argument is missing or
 * when its query fails; failures are logged, never thrown to the page.
 */
import { DB } from '@/core/data/DB';
import { createExamDetailAnalytics } from './examDetailAnalytics';
import type { AnalyticsDatabase } from './examAnalyticsTypes';
import { createSchoolExamAnalytics } from './schoolExamAnalytics';

export * from './examAnalyticsTypes';

/** The analytics functions over one database service. */
export function createExamAnalytics(db: AnalyticsDatabase) {
  return { ...createSchoolExamAnalytics(db), ...createExamDetailAnalytics(db) };
}

export type ExamAnalyticsApi = ReturnType<typeof createExamAnalytics>;

/** The analytics over the signed-in user's database. */
export const examAnalytics: ExamAnalyticsApi = createExamAnalytics(DB);
