/** The Finance screen's three cards, summed by the database over every record of the school. */
import type { ReadOnlyView } from '@/core/data/DB';

export type SelectRows = ReadOnlyView['select'];

export interface FinanceTotals {
  outstanding: number;
  collected: number;
  expenses: number;
}

export const NO_TOTALS: FinanceTotals = { outstanding: 0, collected: 0, expenses: 0 };

/**
 * Outstanding (every invoice's balance, overpaid ones included), collected (SUCCESSFUL payments)
 * and expenses, over the same views the lists read, so deleted records count nowhere. The lists
 * show a page at a time; these figures never depend on how far they were scrolled.
 */
export async function financeTotals(select: SelectRows, schoolId: string): Promise<FinanceTotals> {
  const sum = async (query: string) => {
    const [row] = await select<{ total: number | null }>(query, [schoolId]);
    return Number(row?.total ?? 0);
  };
  const [outstanding, collected, expenses] = await Promise.all([
    sum('SELECT TOTAL(balance) AS total FROM invoices_with_details WHERE school_id = ?'),
    sum("SELECT TOTAL(amount) AS total FROM payments_with_details WHERE school_id = ? AND status = 'SUCCESSFUL'"),
    sum('SELECT TOTAL(amount) AS total FROM expenses_with_details WHERE school_id = ?'),
  ]);
  const cents = (n: number) => Math.round(n * 100) / 100;
  return { outstanding: cents(outstanding), collected: cents(collected), expenses: cents(expenses) };
}
