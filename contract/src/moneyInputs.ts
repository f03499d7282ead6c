/**
 * The input rules of the school's money records, held by the Finance screen's windows before they
 * send and by the stand-in's resolvers before they store: payments, expenses and invoices.
 */
import { filledText, leftOutOr, z } from './inputRules.js';

/**
 * The largest amount a money field takes: far above any school's bill or payment, and well inside
 * the range where a number still holds every kobo exactly.
 */
export const MAX_AMOUNT = 1_000_000_000_000;

/** The refusal of an amount above MAX_AMOUNT. */
export const AMOUNT_TOO_LARGE = `An amount may be at most ${MAX_AMOUNT.toLocaleString('en-NG')}.`;

/** Whether a written number is above MAX_AMOUNT (infinity included), so the refusal can say so. */
export const amountTooLarge = (value: unknown) => typeof value === 'number' && value > MAX_AMOUNT;

/** An amount rounded to the kobo, as it is stored. */
export const money = (value: number) => Math.round(value * 100) / 100;

/**
 * An amount up to MAX_AMOUNT and at least `least` (above it when `above`): too large is refused
 * saying the limit (`tooLarge`), anything else that is not such a number with `refusal`.
 */
function amount(refusal: string, { above, tooLarge = AMOUNT_TOO_LARGE }: { above: boolean; tooLarge?: string }) {
  return z.unknown().transform((value, ctx) => {
    if (amountTooLarge(value)) {
      ctx.addIssue({ code: 'custom', message: tooLarge });
      return z.NEVER;
    }
    const ok = typeof value === 'number' && Number.isFinite(value) && (above ? value > 0 : value >= 0);
    if (!ok) {
      ctx.addIssue({ code: 'custom', message: refusal });
      return z.NEVER;
    }
    return money(value);
  });
}

export const PAYMENT_REFUSAL = 'Select a student and enter a valid amount.';

/**
 * `createPayment`'s input: who paid, how much, and the fee type, which a caller may leave out
 * (TUITION) but not send blank.
 */
export const paymentInputSchema = z.object({
  student: filledText(PAYMENT_REFUSAL),
  amount: amount(PAYMENT_REFUSAL, { above: true }),
  paymentType: filledText('Select a fee type.').nullish(),
});

/** `createExpense`'s input: the amount. */
export const expenseInputSchema = z.object({
  amount: amount('Enter a valid amount.', { above: true }),
});

/** A date text a Date reads, else refused saying which date. */
export const readableDate = (what: string) =>
  z.string({ error: `Enter the ${what} as a date.` }).refine((text) => !Number.isNaN(new Date(text).getTime()), {
    error: `Enter the ${what} as a date.`,
  });

/** One invoice line: a description and an amount of 0 or more, refused naming the line. */
const invoiceLineSchema = z
  .object({ description: z.unknown(), amount: z.unknown() }, { error: 'Every line needs a description.' })
  .transform((line, ctx) => {
    const description = typeof line.description === 'string' ? line.description.trim() : '';
    if (!description) {
      ctx.addIssue({ code: 'custom', message: 'Every line needs a description.', path: ['description'] });
      return z.NEVER;
    }
    const checked = amount(`Enter an amount of 0 or more for "${description}".`, {
      above: false,
      tooLarge: `${AMOUNT_TOO_LARGE.slice(0, -1)} for "${description}".`,
    }).safeParse(line.amount);
    if (!checked.success) {
      ctx.addIssue({ code: 'custom', message: checked.error.issues[0].message, path: ['amount'] });
      return z.NEVER;
    }
    return { description, amount: checked.data };
  });

export type InvoiceLine = z.output<typeof invoiceLineSchema>;

/** Invoice lines as stored, each with a description and an amount of 0 or more (a term bill may have none). */
export const invoiceLineListSchema = z.array(invoiceLineSchema, { error: 'Add at least one line.' });

/** The lines of a new invoice: at least one. */
export const invoiceLinesSchema = invoiceLineListSchema.min(1, { error: 'Add at least one line.' });

/** `createInvoice`'s input: the student, the lines and, when given, a due date. */
export const invoiceInputSchema = z.object({
  student: filledText('Select a student.'),
  items: invoiceLinesSchema,
  dueDate: leftOutOr(readableDate('due date')),
});

export const SCHOLARSHIP_TYPES = ['FULL', 'PARTIAL'] as const;

/** A date text as the instant it names, for comparing two of them; NaN when it names none. */
const instantOf = (value: unknown) => (typeof value === 'string' && value ? new Date(value).getTime() : Number.NaN);

/**
 * A scholarship's form fields, awarded or edited: a name, a known type (none is FULL), an amount
 * above 0, readable dates, and an expiry not before the award.
 */
export const scholarshipInputSchema = z
  .object({
    name: filledText('Enter a scholarship name.'),
    type: leftOutOr(z.enum(SCHOLARSHIP_TYPES, { error: 'A scholarship is FULL or PARTIAL.' })),
    amount: amount('Enter a valid amount greater than zero.', { above: true }),
    awardedDate: leftOutOr(readableDate('award date')),
    expirationDate: leftOutOr(readableDate('expiry date')),
  })
  .refine((form) => !(instantOf(form.expirationDate) < instantOf(form.awardedDate)), {
    error: "The expiry date can't be before the award date.",
    path: ['expirationDate'],
  });

export const PART_PAYMENT_MODES = ['NONE', 'AMOUNT', 'PERCENT'] as const;
export type PartPaymentMode = (typeof PART_PAYMENT_MODES)[number];

/**
 * The school's part-payment minimum: none (stored as 0), an amount above 0, or a percentage of
 * what is owed above 0 and at most 100. Reads as the rule to store.
 */
export const partPaymentInputSchema = z
  .object({
    minPartPaymentMode: z.enum(PART_PAYMENT_MODES, { error: 'Choose a part-payment rule.' }),
    minPartPaymentValue: z.unknown(),
  })
  .transform(({ minPartPaymentMode: mode, minPartPaymentValue: value }, ctx) => {
    if (mode === 'NONE') return { mode, value: 0 };
    const rule =
      mode === 'AMOUNT'
        ? amount('Enter an amount above 0.', { above: true })
        : amount('Enter a percentage above 0.', {
            above: true,
            tooLarge: "A percentage can't be more than 100.",
          }).refine((share) => share <= 100, { error: "A percentage can't be more than 100." });
    const checked = rule.safeParse(value);
    if (!checked.success) {
      ctx.addIssue({ code: 'custom', message: checked.error.issues[0].message, path: ['minPartPaymentValue'] });
      return z.NEVER;
    }
    return { mode, value: checked.data };
  });
