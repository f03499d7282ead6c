/**
 * The demo school's early-warning risk: the weights, set by the administrator at the defaults, and
 * the term the register's two chronic absentees have had. Those two (absent the last four school
 * days in the register) have missed most of the term too, so the at-risk list flags them from the
 * records alone; the other students score from the demo's own grades and discipline.
 */
import { RISK_WEIGHTS } from '../features/risk/index.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoRiskInput {
  schoolId: string;
  adminId: string;
  termId: string;
  /** The register's students absent throughout its last days. */
  absenteeIds: readonly string[];
}

/** Of their earlier register days, one in this many stays as marked; the rest become absences. */
const PRESENT_EVERY = 5;
/** The register's last days, already absences for these students, stay as they are. */
const LAST_DAYS_KEPT = 4;

export function seedDemoRisk(storage: Storage, put: Put, input: DemoRiskInput): void {
  put(
    RISK_WEIGHTS,
    {
      school: input.schoolId,
      attendanceWeight: 40,
      gradeWeight: 40,
      disciplinaryWeight: 20,
      engagementWeight: 0,
      updatedBy: input.adminId,
    },
    input.schoolId,
  );
  for (const studentId of input.absenteeIds) {
    const marks = storage
      .listLive({
        collection: 'attendance',
        schoolId: input.schoolId,
        where: [
          { paths: ['$.student.id'], value: studentId },
          { paths: ['$.term.id'], value: input.termId },
        ],
        offset: 0,
        limit: 1_000,
      })
      .items.sort((a, b) => String(a.data.date).localeCompare(String(b.data.date)));
    marks.slice(0, -LAST_DAYS_KEPT).forEach((mark, i) => {
      if (i % PRESENT_EVERY === 0 || mark.data.source === 'GATE_QR') return;
      storage.saveDocument('attendance', mark.id, input.schoolId, {
        ...mark.data,
        status: 'ABSENT',
        late: false,
        timein: null,
        reason: null,
      });
    });
  }
}
