/** The pieces the movement lists share: the status badge, the note and time texts, the list's loading and failure lines. */
import { KitBadge, type KitTone } from '@/core/ui/compact/kit';
import { distanceText, movementErrorText, movementTime, requestStatusPill } from '../utils/movements';

export type Rec = Record<string, any>;

const PILL_TONES: Record<string, KitTone> = { waiting: 'warn', approved: 'ok', declined: 'bad', muted: 'muted' };

/** A movement request's status as a badge. */
export function MovementStatusPill({ status, own }: { status: unknown; own: boolean }) {
  const pill = requestStatusPill(status, own);
  return <KitBadge tone={PILL_TONES[pill.tone] ?? 'muted'}>{pill.label}</KitBadge>;
}

export const quotedNote = (note: unknown) => (note ? `: "${String(note)}"` : '');
export const timeAndDistance = (entry: Rec) =>
  [movementTime(entry.timestamp), distanceText(entry.distance)].filter(Boolean).join(' · ');

/** What a list shows instead of its rows while it loads or after its read failed; null otherwise. */
export function listState(query: { error?: unknown; loading: boolean }, hasItems: boolean, fallback: string) {
  if (query.error) return <p role="alert">{movementErrorText(query.error, fallback)}</p>;
  if (query.loading && !hasItems) return <p>Loading…</p>;
  return null;
}
