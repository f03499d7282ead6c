import { DB } from '@/core/data/DB';

const VIEW = 'weekly_reports_with_details';

/**
 * One page of the weekly reports whose student's name matches `text`, within `where`. Reports
 * pulled before their students are indexed first, so the order of a sync never hides them.
 */
export async function searchWeeklyReports(
  text: string,
  pageSize: number,
  offset: number,
  where: { clause: string; params: string[] } | null,
): ReturnType<typeof DB.searchPage> {
  if (offset === 0) await DB.indexWeeklyReportsOfArrivedStudents();
  return DB.searchPage(VIEW, text, null, pageSize, offset, 'weekly_reports', where);
}
