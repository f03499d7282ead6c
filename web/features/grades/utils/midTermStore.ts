/**
 * The server's mid-term reports into the local store, in place of the copies the page shows of the
 * same student and term: a draft written on this computer goes with a queued deletion, a copy under
 * another server id goes outright (settling anything queued for it), then the server's record is
 * written clean.
 */
import { DB } from '@/core/data/DB';
import { stripTypenames } from './reportPreferences';
import { isLocalId, refIdOf, toLocalMidTermReport, type MidTermReport } from './midTermReport';

type Rec = Record<string, unknown>;

export const MID_TERM_STORE = 'mid_term_reports';

const studentOf = (report: Rec) => refIdOf(report.studentId) ?? refIdOf(report.student);
const termOf = (report: Rec) => refIdOf(report.termId) ?? refIdOf(report.term);

/** Stores each server report (a missing one is skipped) over the shown copies of its student and term. */
export async function storeServerMidTermReports(
  answers: ReadonlyArray<Rec | null | undefined>,
  shown: readonly MidTermReport[],
): Promise<void> {
  for (const answer of answers) {
    if (!answer?.id) continue;
    const student = studentOf(answer);
    const term = termOf(answer);
    const stale = shown.find(
      (r) => r.id !== answer.id && studentOf(r) === student && termOf(r) === term && student !== null,
    );
    if (stale) {
      if (isLocalId(stale.id)) await DB.remove(MID_TERM_STORE, stale.id);
      else await DB.removeMany(MID_TERM_STORE, [stale.id]);
    }
    await DB.put(MID_TERM_STORE, toLocalMidTermReport(stripTypenames(answer)), false);
  }
}
