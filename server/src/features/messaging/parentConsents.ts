/** Parents' consent to WhatsApp alerts, per guardian number, as the school records it. */
import { type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { administrator } from './messagingAccess.js';
import { guardianNumbers, loadConsent, phoneKey, saveConsent } from './messagingRecords.js';

function studentOf(ctx: Context, schoolId: string, studentId: string): Record<string, unknown> {
  const record = ctx.services.storage.getRecord('students', String(studentId));
  if (!record || record.deleted || record.schoolId !== schoolId)
    throw notFound('No student of your school has that id.');
  return record.data;
}

function consentRows(storage: Storage, schoolId: string, student: Record<string, unknown>) {
  return guardianNumbers(student).map(({ phone, name }) => {
    const consent = loadConsent(storage, schoolId, phone);
    return {
      phone,
      name,
      status: consent?.status ?? null,
      source: consent?.source ?? null,
      decidedAt: consent?.decidedAt ?? null,
      parentDecided: consent?.parentDecided === true,
    };
  });
}

export function whatsAppConsents(_: unknown, args: { studentId: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  return consentRows(ctx.services.storage, schoolId, studentOf(ctx, schoolId, args.studentId));
}

export function recordWhatsAppConsent(
  _: unknown,
  args: { studentId: string; phone: string; consented: boolean },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const student = studentOf(ctx, schoolId, args.studentId);
  const phone = phoneKey(args.phone);
  if (!guardianNumbers(student).some((g) => g.phone === phone)) {
    throw badInput("That number is not on this student's record.");
  }
  if (loadConsent(storage, schoolId, phone)?.parentDecided) {
    throw badInput('Only the parent can switch this back on.');
  }
  saveConsent(storage, schoolId, {
    phone,
    status: args.consented ? 'OPTED_IN' : 'OPTED_OUT',
    source: 'ADMIN_RECORDED',
    decidedAt: new Date().toISOString(),
    parentDecided: false,
  });
  return consentRows(storage, schoolId, student);
}

export function recordWhatsAppConsentForClass(
  _: unknown,
  args: { classSectionId?: string | null; consented: boolean },
  ctx: Context,
) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const where = args.classSectionId ? [{ paths: ['$.classId'], value: String(args.classSectionId) }] : [];
  const { items } = storage.listLive({ collection: 'students', schoolId, where, offset: 0, limit: 100_000 });
  const phones = new Set(items.flatMap((s) => guardianNumbers(s.data).map((g) => g.phone)));
  const decidedAt = new Date().toISOString();
  let recorded = 0;
  storage.transaction(() => {
    for (const phone of phones) {
      // A parent's own choice in the parent app outranks the school's form.
      if (loadConsent(storage, schoolId, phone)?.parentDecided) continue;
      saveConsent(storage, schoolId, {
        phone,
        status: args.consented ? 'OPTED_IN' : 'OPTED_OUT',
        source: 'ADMIN_RECORDED',
        decidedAt,
        parentDecided: false,
      });
      recorded += 1;
    }
  });
  return recorded;
}
