import { describe, expect, it } from 'vitest';
import { inputProblem } from '../inputRules.js';
import {
  expenseInputSchema,
  invoiceInputSchema,
  partPaymentInputSchema,
  paymentInputSchema,
  scholarshipInputSchema,
} from '../moneyInputs.js';

const TOO_LARGE = 'An amount may be at most 1,000,000,000,000.';

describe('a payment', () => {
  it.each([
    ['a student and an amount', { student: 's1', amount: 500 }, null],
    ['a fee type too', { student: 's1', amount: 0.01, paymentType: 'TUITION' }, null],
    ['the limit itself', { student: 's1', amount: 1e12 }, null],
    ['no student', { amount: 500 }, 'Select a student and enter a valid amount.'],
    ['a blank student', { student: '  ', amount: 500 }, 'Select a student and enter a valid amount.'],
    ['an amount of 0', { student: 's1', amount: 0 }, 'Select a student and enter a valid amount.'],
    ['a negative amount', { student: 's1', amount: -5 }, 'Select a student and enter a valid amount.'],
    [
      'an amount that is no number',
      { student: 's1', amount: Number.NaN },
      'Select a student and enter a valid amount.',
    ],
    ['an amount above the limit', { student: 's1', amount: 1e15 }, TOO_LARGE],
    ['no fee type', { student: 's1', amount: 5, paymentType: null }, null],
    ['a blank fee type', { student: 's1', amount: 5, paymentType: ' ' }, 'Select a fee type.'],
    ['an empty fee type', { student: 's1', amount: 5, paymentType: '' }, 'Select a fee type.'],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(paymentInputSchema, input)).toBe(message);
  });

  it('keeps the amount to the kobo', () => {
    expect(paymentInputSchema.parse({ student: 's1', amount: 10.004 }).amount).toBe(10);
  });
});

describe('an expense', () => {
  it.each([
    ['an amount', { amount: 20 }, null],
    ['an amount of 0', { amount: 0 }, 'Enter a valid amount.'],
    ['no amount', {}, 'Enter a valid amount.'],
    ['an amount above the limit', { amount: 1e300 }, TOO_LARGE],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(expenseInputSchema, input)).toBe(message);
  });
});

describe('an invoice', () => {
  const line = { description: 'Books', amount: 200 };
  it.each([
    ['a student and a line', { student: 's1', items: [line] }, null],
    // A line of 0 is a free item, shown on the bill.
    ['a line of 0', { student: 's1', items: [{ description: 'Uniform', amount: 0 }] }, null],
    ['a due date', { student: 's1', items: [line], dueDate: '2026-09-30' }, null],
    ['no student', { items: [line] }, 'Select a student.'],
    ['no lines', { student: 's1', items: [] }, 'Add at least one line.'],
    ['lines that are no list', { student: 's1', items: 'Books' }, 'Add at least one line.'],
    [
      'a line without a description',
      { student: 's1', items: [{ description: ' ', amount: 5 }] },
      'Every line needs a description.',
    ],
    ['a line that is null', { student: 's1', items: [null] }, 'Every line needs a description.'],
    [
      'a line below 0',
      { student: 's1', items: [{ description: 'Books', amount: -5 }] },
      'Enter an amount of 0 or more for "Books".',
    ],
    [
      'a line above the limit',
      { student: 's1', items: [{ description: 'Books', amount: 1e15 }] },
      'An amount may be at most 1,000,000,000,000 for "Books".',
    ],
    ['an unreadable due date', { student: 's1', items: [line], dueDate: 'soon' }, 'Enter the due date as a date.'],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(invoiceInputSchema, input)).toBe(message);
  });

  it('trims each description', () => {
    expect(invoiceInputSchema.parse({ student: 's1', items: [{ description: ' Books ', amount: 2 }] }).items).toEqual([
      { description: 'Books', amount: 2 },
    ]);
  });
});

describe('a scholarship', () => {
  const merit = { name: 'Merit', amount: 500 };
  it.each<[string, Record<string, unknown>, string | null]>([
    ['a name and an amount', merit, null],
    ['a type and dates', { ...merit, type: 'PARTIAL', awardedDate: '2026-01-09', expirationDate: '2026-12-31' }, null],
    ['an empty type (taken as FULL)', { ...merit, type: '' }, null],
    ['the expiry on the award day', { ...merit, awardedDate: '2026-01-09', expirationDate: '2026-01-09' }, null],
    ['no name', { amount: 500 }, 'Enter a scholarship name.'],
    ['an unknown type', { ...merit, type: 'HALF' }, 'A scholarship is FULL or PARTIAL.'],
    ['an amount of 0', { ...merit, amount: 0 }, 'Enter a valid amount greater than zero.'],
    ['an amount above the limit', { ...merit, amount: 1e13 }, TOO_LARGE],
    ['an unreadable award date', { ...merit, awardedDate: 'May' }, 'Enter the award date as a date.'],
    ['an unreadable expiry date', { ...merit, expirationDate: 'later' }, 'Enter the expiry date as a date.'],
    [
      'an expiry before the award',
      { ...merit, awardedDate: '2026-03-01', expirationDate: '2026-02-01' },
      "The expiry date can't be before the award date.",
    ],
  ])('%s', (_case, input, message) => {
    expect(inputProblem(scholarshipInputSchema, input)).toBe(message);
  });
});

describe('a part-payment minimum', () => {
  it.each<[string, Record<string, unknown>, string | { mode: string; value: number }]>([
    ['none, whatever was typed', { minPartPaymentMode: 'NONE', minPartPaymentValue: -3 }, { mode: 'NONE', value: 0 }],
    ['an amount', { minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 2000 }, { mode: 'AMOUNT', value: 2000 }],
    [
      'a percentage of 100',
      { minPartPaymentMode: 'PERCENT', minPartPaymentValue: 100 },
      { mode: 'PERCENT', value: 100 },
    ],
    ['no rule', { minPartPaymentValue: 5 }, 'Choose a part-payment rule.'],
    ['an amount of 0', { minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 0 }, 'Enter an amount above 0.'],
    ['an amount above the limit', { minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 1e13 }, TOO_LARGE],
    [
      'a negative percentage',
      { minPartPaymentMode: 'PERCENT', minPartPaymentValue: -1 },
      'Enter a percentage above 0.',
    ],
    [
      'a percentage of 101',
      { minPartPaymentMode: 'PERCENT', minPartPaymentValue: 101 },
      "A percentage can't be more than 100.",
    ],
    [
      'a huge percentage',
      { minPartPaymentMode: 'PERCENT', minPartPaymentValue: 1e15 },
      "A percentage can't be more than 100.",
    ],
  ])('%s', (_case, input, expected) => {
    const rule = partPaymentInputSchema.safeParse(input);
    expect(rule.success ? rule.data : rule.error.issues[0].message).toEqual(expected);
  });
});
