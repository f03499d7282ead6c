import { useMutation } from '@apollo/client';
import { useCallback } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { answerFailure, failureMessage } from '@/core/ui/compact/kitHelpers';
import {
  CREATE_EXPENSE,
  CREATE_INVOICE,
  CREATE_PAYMENT,
  DELETE_EXPENSE,
  DELETE_INVOICE,
} from '../api/financeOperations';

type Data = Record<string, unknown>;
export type FinanceResult<K extends string> = ({ ok: true } & { [key in K]?: Data }) | { ok: false; message: string };

const PAGE = 200;

/** A plain copy without empty fields, as the local store keeps a record the server made. */
const withoutEmpty = (record: Data): Data =>
  Object.fromEntries(Object.entries(record).filter(([, v]) => v !== undefined && v !== null && v !== ''));

/**
 * The Finance screen's records and writes. Lists come from the local views, 200 rows a page (the
 * next page through `more…`, null once all are read), read again when a sync brings their tables;
 * writes go to the server first, and a created
 * record is stored clean at once, so the list shows it without waiting for the next pull.
 */
export function useFinanceRecords() {
  const school = useAppSelector((s) => s.school.school);
  const schoolId = typeof school.id === 'string' ? school.id : '';
  const listed = { filters: { schoolId }, pageSize: PAGE, enabled: !!schoolId };
  const invoices = useLoadFromDB<Data>({ ...listed, store: 'invoices_with_details', orderBy: 'due_date ASC' });
  const payments = useLoadFromDB<Data>({ ...listed, store: 'payments_with_details', orderBy: 'date DESC' });
  const expenses = useLoadFromDB<Data>({ ...listed, store: 'expenses_with_details', orderBy: 'date DESC' });
  const [runCreateInvoice, invoiceState] = useMutation(CREATE_INVOICE, { errorPolicy: 'all' });
  const [runDeleteInvoice] = useMutation(DELETE_INVOICE, { errorPolicy: 'all' });
  const [runCreatePayment, paymentState] = useMutation(CREATE_PAYMENT, { errorPolicy: 'all' });
  const [runCreateExpense, expenseState] = useMutation(CREATE_EXPENSE, { errorPolicy: 'all' });
  const [runDeleteExpense] = useMutation(DELETE_EXPENSE, { errorPolicy: 'all' });
  const { reload: reloadInvoices } = invoices;
  const { reload: reloadPayments } = payments;
  const { reload: reloadExpenses } = expenses;

  const createInvoice = useCallback(
    async (input: Data): Promise<FinanceResult<'invoice'>> => {
      const answer = await attempt(
        () => runCreateInvoice({ variables: { input: withoutEmpty(input) } }),
        'createInvoice',
        'Could not create the invoice.',
      );
      if (!answer.ok) return answer;
      const made = answer.record;
      const invoice = withoutEmpty({
        id: made.id,
        school: input.school,
        student: input.student,
        term: input.term,
        session: input.session,
        items: input.items,
        totalAmount: made.totalAmount,
        dueDate: made.dueDate,
      });
      await DB.records.put('invoices', invoice, false).catch(() => undefined);
      await reloadInvoices();
      return { ok: true, invoice };
    },
    [runCreateInvoice, reloadInvoices],
  );

  const deleteInvoice = useCallback(
    async (id: string): Promise<FinanceResult<never>> => {
      const answer = await attempt(
        () => runDeleteInvoice({ variables: { id } }),
        'deleteInvoice',
        'Could not delete the invoice.',
      );
      if (!answer.ok) return answer;
      // The row leaves the list with the pull that brings the deletion.
      await reloadInvoices();
      await reloadPayments();
      return { ok: true };
    },
    [runDeleteInvoice, reloadInvoices, reloadPayments],
  );

  const createPayment = useCallback(
    async (input: Data): Promise<FinanceResult<'payment'>> => {
      const answer = await attempt(
        () => runCreatePayment({ variables: { input: withoutEmpty(input) } }),
        'createPayment',
        'Could not record the payment.',
      );
      if (!answer.ok) return answer;
      const made = answer.record;
      const payment = withoutEmpty({
        id: made.id,
        school: input.school,
        student: input.student,
        invoice: input.invoice,
        amount: made.amount ?? input.amount,
        paymentType: input.paymentType,
        paymentMethod: input.paymentMethod,
        receiptNumber: made.receiptNumber ?? input.receiptNumber,
        status: made.status ?? input.status,
        date: new Date().toISOString(),
      });
      await DB.records.put('payments', payment, false).catch(() => undefined);
      // The invoice's paid amount, balance and status follow from the payments.
      await reloadPayments();
      await reloadInvoices();
      return { ok: true, payment };
    },
    [runCreatePayment, reloadPayments, reloadInvoices],
  );

  const createExpense = useCallback(
    async (input: Data): Promise<FinanceResult<'expense'>> => {
      const answer = await attempt(
        () => runCreateExpense({ variables: { input: withoutEmpty(input) } }),
        'createExpense',
        'Could not record the expense.',
      );
      if (!answer.ok) return answer;
      const made = answer.record;
      const expense = withoutEmpty({
        id: made.id,
        school: input.school,
        amount: made.amount ?? input.amount,
        category: made.category ?? input.category,
        description: input.description,
        payee: input.payee,
        date: input.date || new Date().toISOString(),
      });
      await DB.records.put('expenses', expense, false).catch(() => undefined);
      await reloadExpenses();
      return { ok: true, expense };
    },
    [runCreateExpense, reloadExpenses],
  );

  const deleteExpense = useCallback(
    async (id: string): Promise<FinanceResult<never>> => {
      const answer = await attempt(
        () => runDeleteExpense({ variables: { id } }),
        'deleteExpense',
        'Could not delete the expense.',
      );
      if (!answer.ok) return answer;
      await reloadExpenses();
      return { ok: true };
    },
    [runDeleteExpense, reloadExpenses],
  );

  const reloadAll = useCallback(async () => {
    await Promise.all([reloadInvoices(), reloadPayments(), reloadExpenses()]);
  }, [reloadInvoices, reloadPayments, reloadExpenses]);

  return {
    schoolId,
    invoices: invoices.items,
    loadingInvoices: invoices.loading,
    reloadInvoices,
    moreInvoices: invoices.hasMore ? invoices.loadMore : null,
    payments: payments.items,
    loadingPayments: payments.loading,
    reloadPayments,
    morePayments: payments.hasMore ? payments.loadMore : null,
    expenses: expenses.items,
    loadingExpenses: expenses.loading,
    reloadExpenses,
    moreExpenses: expenses.hasMore ? expenses.loadMore : null,
    reloadAll,
    createInvoice,
    deleteInvoice,
    createPayment,
    createExpense,
    deleteExpense,
    creatingInvoice: invoiceState.loading,
    creatingPayment: paymentState.loading,
    creatingExpense: expenseState.loading,
  };
}

type Attempt = { ok: true; record: Data } | { ok: false; message: string };

/**
 * Runs one mutation: a thrown error's message, else the first GraphQL error's, else the fallback,
 * answers a failure; so does an answer without the record.
 */
async function attempt(
  run: () => Promise<{ data?: Data | null; errors?: ReadonlyArray<{ message: string }> }>,
  field: string,
  fallback: string,
): Promise<Attempt> {
  try {
    const answer = await run();
    const message = answerFailure(answer, fallback);
    const record = answer.data?.[field] as Data | null | undefined;
    if (message || !record) return { ok: false, message: message ?? fallback };
    if (field.startsWith('delete') && record.success === false)
      return { ok: false, message: typeof record.message === 'string' && record.message ? record.message : fallback };
    if (!field.startsWith('delete') && !record.id) return { ok: false, message: fallback };
    return { ok: true, record };
  } catch (error) {
    return { ok: false, message: failureMessage({ error }) || fallback };
  }
}
