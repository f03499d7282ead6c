/** The school's fee types: listed for the bursar, added, renamed and hidden by the administrator alone. */
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { live } from '../../shared/schoolDay.js';
import { FEE_STRUCTURES, INVOICES, PAYMENTS } from './financeRecords.js';
import { MAX_NAME, bursar, text, type Data } from './feeChecks.js';

interface FeeType {
  name: string;
  isVisible: boolean;
  order: number;
}

function feeTypesOf(storage: Storage, schoolId: string): FeeType[] {
  const stored = storage.getRecord('schools', schoolId)?.data.feeTypes;
  const list = (Array.isArray(stored) ? stored : []) as Array<Partial<FeeType>>;
  return list
    .filter((t) => typeof t?.name === 'string' && t.name)
    .map((t, i) => ({
      name: t.name!,
      isVisible: t.isVisible !== false,
      order: typeof t.order === 'number' ? t.order : i,
    }))
    .sort((a, b) => a.order - b.order);
}

function saveFeeTypes(ctx: Context, schoolId: string, list: FeeType[]): FeeType[] {
  const school = ctx.services.storage.getRecord('schools', schoolId);
  if (!school) throw notFound('School not found.');
  saveDocument(ctx.services, {
    collection: 'schools',
    schoolId,
    id: schoolId,
    data: { ...school.data, feeTypes: list },
  });
  return list;
}

function administrator(ctx: Context): Identity {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') throw forbidden("Only the school's administrator changes its fee types.");
  return identity;
}

function feeTypeName(value: unknown): string {
  const name = text(value);
  if (!name) throw badInput('Enter a name for the fee type.');
  if (name.length > MAX_NAME) throw badInput(`Keep fee type names to ${MAX_NAME} characters.`);
  return name;
}

export function feeTypes(_: unknown, { includeHidden }: { includeHidden?: boolean | null }, ctx: Context) {
  const { schoolId } = bursar(ctx);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  return includeHidden ? list : list.filter((t) => t.isVisible);
}

export function addFeeType(_: unknown, { input }: { input: { name: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const name = feeTypeName(input.name);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  if (list.some((t) => t.name.toLowerCase() === name.toLowerCase()))
    throw coded('CONFLICT', `A fee type named "${name}" already exists.`);
  const order = list.reduce((top, t) => Math.max(top, t.order + 1), 0);
  return saveFeeTypes(ctx, schoolId, [...list, { name, isVisible: true, order }]);
}

/**
 * Renames a fee type and, with it, the type of the school's payments and the lines of its invoices
 * and fee structures that carry the old name.
 */
export function renameFeeType(_: unknown, { input }: { input: { oldName: string; newName: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage } = ctx.services;
  const oldName = text(input.oldName);
  const newName = feeTypeName(input.newName);
  if (newName === oldName) throw badInput('Enter a different name.');
  return storage.transaction(() => {
    const list = feeTypesOf(storage, schoolId);
    const type = list.find((t) => t.name === oldName);
    if (!type) throw notFound(`No fee type is named "${oldName}".`);
    if (list.some((t) => t !== type && t.name.toLowerCase() === newName.toLowerCase()))
      throw coded('CONFLICT', `A fee type named "${newName}" already exists.`);
    const changed = new Set<string>();
    for (const payment of live(storage, PAYMENTS, schoolId)) {
      if (payment.data.paymentType !== oldName) continue;
      storage.saveDocument(PAYMENTS, payment.id, schoolId, { ...payment.data, paymentType: newName });
      changed.add(PAYMENTS);
    }
    const renameLine = (line: Data, field: 'description' | 'name') =>
      line?.[field] === oldName ? { ...line, [field]: newName } : line;
    for (const invoice of live(storage, INVOICES, schoolId)) {
      const items = Array.isArray(invoice.data.items) ? (invoice.data.items as Data[]) : [];
      if (!items.some((l) => l?.description === oldName)) continue;
      storage.saveDocument(INVOICES, invoice.id, schoolId, {
        ...invoice.data,
        items: items.map((l) => renameLine(l, 'description')),
      });
      changed.add(INVOICES);
    }
    for (const structure of live(storage, FEE_STRUCTURES, schoolId)) {
      const lines = (items: unknown) => (Array.isArray(items) ? items.map((l: Data) => renameLine(l, 'name')) : []);
      storage.saveDocument(FEE_STRUCTURES, structure.id, schoolId, {
        ...structure.data,
        defaults: lines(structure.data.defaults),
        classOverrides: (Array.isArray(structure.data.classOverrides) ? structure.data.classOverrides : []).map(
          (o: Data) => ({ ...o, items: lines(o.items) }),
        ),
      });
    }
    if (changed.size) ctx.services.bus.publish({ schoolId, collections: [...changed] });
    return saveFeeTypes(
      ctx,
      schoolId,
      list.map((t) => (t === type ? { ...t, name: newName } : t)),
    );
  });
}

export function setFeeTypeVisibility(
  _: unknown,
  { name, isVisible }: { name: string; isVisible: boolean },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  if (!list.some((t) => t.name === name)) throw notFound(`No fee type is named "${name}".`);
  return saveFeeTypes(
    ctx,
    schoolId,
    list.map((t) => (t.name === name ? { ...t, isVisible } : t)),
  );
}
