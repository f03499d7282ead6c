/** The checks the term-fee operations share: who may, the term asked for, and the fee lines given. */
import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { requirePermission } from '../permissions/index.js';
import { liveRecord } from '../../shared/schoolDay.js';
import { MANAGE_FINANCES, AMOUNT_TOO_LARGE, amountOf, amountTooLarge } from './financeRecords.js';

export type Data = Record<string, unknown>;
export interface FeeLine {
  name: string;
  amount: number;
}

export const bursar = (ctx: Context) => requirePermission(ctx, [MANAGE_FINANCES]);
export const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
export const MAX_NAME = 60;

export function ownTerm(storage: Storage, schoolId: string, termId: unknown) {
  const term = liveRecord(storage, 'terms', schoolId, text(termId));
  if (!term) throw badInput('No term of your school has that id.');
  return term;
}

/** Fee lines as stored: trimmed names, amounts of 0 or more, no name twice (ignoring case). */
export function feeLinesOf(items: unknown): FeeLine[] {
  const lines = (Array.isArray(items) ? items : []).map((item: Data | null) => {
    const name = text(item?.name);
    if (!name) throw badInput('Every fee line needs a name.');
    if (name.length > MAX_NAME) throw badInput(`Keep fee names to ${MAX_NAME} characters.`);
    const amount = amountOf(item?.amount);
    if (amountTooLarge(item?.amount)) throw badInput(`${AMOUNT_TOO_LARGE.slice(0, -1)} for "${name}".`);
    if (amount === null) throw badInput(`Enter an amount of 0 or more for "${name}".`);
    return { name, amount };
  });
  const names = lines.map((l) => l.name.toLowerCase());
  if (new Set(names).size !== names.length) throw badInput('Two fee lines have the same name.');
  return lines;
}
