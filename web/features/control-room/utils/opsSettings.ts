/** How the Control Room settings word each kind and turn held edits into the kinds sent. */
import { wholeWithin } from '@/features/cover';
import type { OpsKindSetting } from '../api/opsRoom';

export type WaitField = 'dueAfter' | 'escalateAfter' | 'adminAfter';
export type KindEdits = Readonly<Record<string, Partial<Record<WaitField, string>>>>;

const UNIT_WORDS: Readonly<Record<string, string>> = { MINUTES: 'minutes', HOURS: 'hours', DAYS: 'days' };
export const unitWord = (unit: string) => UNIT_WORDS[unit] ?? unit.toLowerCase();

/** "Closes when the plan is accepted or cancelled.", however the server words the sentence. */
export function closesWhen(fixedWhen: string | null | undefined): string {
  const text = (fixedWhen ?? '').trim().replace(/\.$/, '');
  if (!text) return '';
  const clause = text.replace(/^Closes (by itself )?(once|when) /i, '');
  return `Closes when ${clause}.`;
}

/** The kind's text: what it is, what closes it and, for a fixed deadline, when it is due. */
export function kindText(kind: Pick<OpsKindSetting, 'about' | 'fixedWhen' | 'dueFixed' | 'dueFrom'>): string {
  return [kind.about, closesWhen(kind.fixedWhen), kind.dueFixed && kind.dueFrom ? `Deadline: ${kind.dueFrom}.` : '']
    .filter(Boolean)
    .join(' ');
}

/** The wait fields a kind shows, with their labels: a fixed deadline shows only the two escalation fields. */
export function waitFields(kind: OpsKindSetting): Array<{ field: WaitField; label: string }> {
  const unit = unitWord(kind.unit);
  const fields: Array<{ field: WaitField; label: string }> = [];
  if (!kind.dueFixed) fields.push({ field: 'dueAfter', label: `Deadline: ${unit} after ${kind.dueFrom ?? ''}`.trim() });
  fields.push({
    field: 'escalateAfter',
    label: `Then tell ${kind.nextInLine ? kind.nextInLine.toLowerCase() : 'nobody else'} after (${unit})`,
  });
  fields.push({ field: 'adminAfter', label: `Then tell the admin after (${unit})` });
  return fields;
}

/** One entry an edited kind, its edited fields as numbers; or the first field out of bounds, as a message. */
export function editedKinds(
  kinds: readonly OpsKindSetting[],
  edits: KindEdits,
): { kinds: Array<{ kind: string } & Partial<Record<WaitField, number>>> } | { problem: string } {
  const out: Array<{ kind: string } & Partial<Record<WaitField, number>>> = [];
  for (const [kindKey, fields] of Object.entries(edits)) {
    const kind = kinds.find((k) => k.kind === kindKey);
    const entry: { kind: string } & Partial<Record<WaitField, number>> = { kind: kindKey };
    for (const [field, text] of Object.entries(fields) as Array<[WaitField, string]>) {
      const max = kind?.maxValue ?? 0;
      if (!wholeWithin(text, max))
        return { problem: `${kind?.label ?? kindKey}: waits are whole numbers from 0 to ${max}.` };
      entry[field] = Number(text);
    }
    out.push(entry);
  }
  return { kinds: out };
}
