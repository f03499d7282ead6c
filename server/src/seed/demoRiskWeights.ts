/**
 * The demo school's early-warning risk weights, set by the administrator: the defaults, so the
 * students the at-risk list flags come from the attendance, grades and discipline the demo already
 * holds. Kept under the school's id, the one record a school the risk area reads.
 */
import { RISK_WEIGHTS } from '../features/risk/index.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export function seedDemoRiskWeights(put: Put, input: { schoolId: string; adminId: string }): void {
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
}
