/**
 * The demo school's scholarships and online payment settings: six scholarships (four of this year,
 * one of them past its expiry; last year's merit award, still running; one revoked with its
 * reason), a part-payment minimum of 50 % of what is owed, and no payout account yet, so the
 * set-up can be tried.
 */
import { DAY_MS } from '@qen/contract';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoScholarshipsPlace {
  schoolId: string;
  /** Current students, the first six of which hold a scholarship. */
  studentIds: readonly string[];
  today: Date;
}

/** [name, type, amount, sponsor, criteria, awarded days ago, expires in days (negative: past), status, revoke reason] */
const SCHOLARSHIPS: ReadonlyArray<
  readonly [string, string, number, string | null, string | null, number, number | null, string, string | null]
> = [
  ['Merit Scholarship', 'FULL', 165000, null, 'Top of the class in last year’s examinations', 60, 300, 'ACTIVE', null],
  [
    'Alumni Bursary',
    'PARTIAL',
    50000,
    'Alumni Association',
    'Family income below ₦1.2m a year',
    45,
    320,
    'ACTIVE',
    null,
  ],
  [
    'Sports Excellence Award',
    'PARTIAL',
    30000,
    'Lagos Sports Council',
    'Represents the school in athletics',
    120,
    200,
    'ACTIVE',
    null,
  ],
  [
    'Science Olympiad Prize',
    'PARTIAL',
    25000,
    'Chevron Nigeria',
    'Gold at the state Science Olympiad',
    200,
    -14,
    'ACTIVE',
    null,
  ],
  [
    'Merit Scholarship',
    'FULL',
    150000,
    null,
    'Best result in the JSS 1 promotion examinations',
    380,
    null,
    'ACTIVE',
    null,
  ],
  [
    'Staff Child Bursary',
    'PARTIAL',
    40000,
    null,
    'Child of a member of staff',
    150,
    215,
    'REVOKED',
    'Parent no longer works at the school',
  ],
];

const isoDay = (ms: number) => `${new Date(ms).toISOString().slice(0, 10)}T00:00:00.000Z`;

export function seedDemoScholarships(storage: Storage, put: Put, place: DemoScholarshipsPlace): void {
  const { schoolId, today } = place;
  const now = today.getTime();
  SCHOLARSHIPS.forEach(([name, type, amount, sponsor, criteria, awardedAgo, expiresIn, status, reason], i) => {
    const studentId = place.studentIds[i];
    const record: Record<string, unknown> = {
      school: { id: schoolId },
      student: { id: studentId },
      studentId,
      name,
      type,
      amount,
      sponsor,
      eligibilityCriteria: criteria,
      description: null,
      awardedDate: isoDay(now - awardedAgo * DAY_MS),
      expirationDate: expiresIn === null ? null : isoDay(now + expiresIn * DAY_MS),
      awardedBy: { id: schoolId, model: 'School' },
      revokedAt: status === 'REVOKED' ? new Date(now - 20 * DAY_MS).toISOString() : null,
      revokedReason: reason,
    };
    // Every one carries its status: the computer's copy of the store cannot hold one without.
    record.status = status;
    put('scholarships', record);
  });
  const school = storage.getRecord('schools', schoolId)!;
  storage.saveDocument('schools', schoolId, schoolId, {
    ...school.data,
    minPartPaymentMode: 'PERCENT',
    minPartPaymentValue: 50,
    paystackSubaccount: null,
  });
}
