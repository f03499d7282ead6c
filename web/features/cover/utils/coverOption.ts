import type { KitTone } from '@/core/ui/compact/kit';
import type { CoverOption } from '../api/lessonCover';

/** An option's badge: a limit outweighs the subject. */
export function coverBadge(option: Pick<CoverOption, 'overLimit' | 'teachesSubject'>): [string, KitTone] | null {
  if (option.overLimit) return ['Over a limit', 'warn'];
  if (option.teachesSubject) return ['Teaches this subject', 'ok'];
  return null;
}

/** A note box's text as sent: trimmed, and null when nothing is left. */
export function noteOrNull(text: string): string | null {
  const trimmed = text.trim();
  return trimmed ? trimmed : null;
}
