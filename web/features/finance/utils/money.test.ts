import { describe, expect, it } from 'vitest';
import {
  BILL_STATUS_LABELS,
  billStatusLabel,
  financeStudentName,
  formatAmount,
  formatNaira,
  invoiceTone,
  paymentTone,
} from './money';

const grouped = (n: number, digits: Intl.NumberFormatOptions) => n.toLocaleString(undefined, digits);

describe('money formats', () => {
  it.each([
    [12500, grouped(12500, { minimumFractionDigits: 2 }), `₦${grouped(12500, {})}`],
    [1234.567, grouped(1234.57, { minimumFractionDigits: 2 }), `₦${grouped(1234.57, { maximumFractionDigits: 2 })}`],
    ['250.5', grouped(250.5, { minimumFractionDigits: 2 }), `₦${grouped(250.5, { maximumFractionDigits: 2 })}`],
    ['abc', grouped(0, { minimumFractionDigits: 2 }), '₦0'],
    [null, grouped(0, { minimumFractionDigits: 2 }), '₦0'],
    [NaN, grouped(0, { minimumFractionDigits: 2 }), '₦0'],
  ])('%s reads %s and %s', (value, amount, naira) => {
    expect(formatAmount(value)).toBe(amount);
    expect(formatNaira(value)).toBe(naira);
  });
});

describe('finance names, tones and labels', () => {
  it.each([
    [{ firstName: ' Ada', lastName: 'Obi ' }, 'Ada Obi'],
    [{ firstName: 'Ada' }, 'Ada'],
    [{ firstName: '', lastName: '' }, 'Unknown student'],
    [null, 'Unknown student'],
  ])('the student %j is named %s', (student, name) => {
    expect(financeStudentName(student)).toBe(name);
  });

  it.each([
    ['PAID', 'success', 'default'],
    ['OVERDUE', 'danger', 'default'],
    ['PARTIALLY_PAID', 'warning', 'default'],
    ['UNPAID', 'default', 'default'],
    ['SUCCESSFUL', 'default', 'success'],
    ['FAILED', 'default', 'danger'],
    ['REVERSED', 'default', 'danger'],
    ['PENDING', 'default', 'warning'],
  ])('%s has the invoice tone %s and the payment tone %s', (status, invoice, payment) => {
    expect(invoiceTone(status)).toBe(invoice);
    expect(paymentTone(status)).toBe(payment);
  });

  it('labels the four bill statuses and shows any other unchanged', () => {
    expect(Object.keys(BILL_STATUS_LABELS).map(billStatusLabel)).toEqual(['Paid', 'Part paid', 'Unpaid', 'Overdue']);
    expect(billStatusLabel('WAIVED')).toBe('WAIVED');
  });
});
