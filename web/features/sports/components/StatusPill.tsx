import { KitBadge, type KitTone } from '@/core/ui/compact/kit';
import { labelOf, MEET_STATUSES } from '../utils/sportsFormat';

const TONES: Readonly<Record<string, KitTone>> = {
  LIVE: 'teal',
  IN_PROGRESS: 'teal',
  COMPLETED: 'ok',
  CANCELLED: 'bad',
};

/** A meet's, event's or heat's status as a pill: live, done, cancelled or muted. */
export function StatusPill({ status, labels = MEET_STATUSES }: { status: string; labels?: Record<string, string> }) {
  return <KitBadge tone={TONES[status] ?? 'muted'}>{labelOf(labels, status)}</KitBadge>;
}
