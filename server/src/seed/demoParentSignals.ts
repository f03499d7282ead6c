import { PARENT_DELIVERIES } from '../features/grades/parentSignals.js';
import { liveOf, refOf, TERMINAL_REPORTS } from '../features/grades/reportRecords.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/**
 * What the parents of students with a published terminal report did with it: most were reached
 * (one parent in five had the e-mail bounce), every other one opened it and one in four
 * acknowledged it, a day and two days after it was published.
 */
export function seedDemoParentSignals(storage: Storage, put: Put, schoolId: string): number {
  const published = new Map(
    liveOf(storage, TERMINAL_REPORTS, schoolId)
      .filter((r) => r.data.status === 'REVIEWED' || r.data.status === 'ACKNOWLEDGED')
      .map((r) => [refOf(r.data, 'student'), r]),
  );
  const links = liveOf(storage, 'parent_student_links', schoolId).filter((l) => l.data.status === 'ACTIVE');
  let i = 0;
  for (const link of links) {
    const report = published.get(String(link.data.studentId));
    if (!report) continue;
    const sent = Date.parse(String(report.data.reviewedAt ?? '')) || Date.now();
    const day = (n: number) => new Date(sent + n * 86_400_000).toISOString();
    const parentId = String(link.data.parentId);
    put(
      PARENT_DELIVERIES,
      {
        kind: 'TERMINAL_REPORT',
        itemId: report.id,
        parentId,
        emailBounced: i % 5 === 4,
        openedAt: i % 2 === 0 ? day(1) : null,
        acknowledgedAt: i % 4 === 0 ? day(2) : null,
        remindersSent: i % 3 === 1 ? 1 : 0,
      },
      `TERMINAL_REPORT:${report.id}:${parentId}`,
    );
    i += 1;
  }
  return i;
}
