import { KitBadge } from '@/core/ui/compact/kit';
import { scholarshipStatus, type Scholarship } from '../utils/scholarships';

/** The raw type: FULL in the success tone, PARTIAL in the warning tone. */
export function ScholarshipTypeBadge({ type }: { type: string }) {
  return <KitBadge tone={type === 'FULL' ? 'ok' : type === 'PARTIAL' ? 'warn' : 'muted'}>{type}</KitBadge>;
}

/** The status (ACTIVE when none is recorded): REVOKED in the danger tone, any other in the success tone. */
export function ScholarshipStatusBadge({ scholarship }: { scholarship: Pick<Scholarship, 'status'> }) {
  const status = scholarshipStatus(scholarship);
  return <KitBadge tone={status === 'REVOKED' ? 'bad' : 'ok'}>{status}</KitBadge>;
}
