/** The shapes the Finance screen, the staff fees desk and the student fees page read. */

/** A row of the local finance views as the lists hold it. */
export type FinanceRow = Record<string, unknown>;

export interface FinanceGroup {
  key: string;
  label: string;
  total: number;
}

export interface FinanceSummary {
  totalIncome: number;
  totalExpenses: number;
  net: number;
  incomeByType: FinanceGroup[];
  expensesByCategory: FinanceGroup[];
  topIncomeSource: FinanceGroup | null;
}

export interface StudentFeeBill {
  id: string;
  termId: string | null;
  termName: string | null;
  sessionLabel: string | null;
  kind: string;
  items: Array<{ description: string; amount: number }>;
  totalAmount: number;
  amountPaid: number;
  balance: number;
  status: string;
  dueDate: string | null;
  adjusted: boolean;
  note: string | null;
  isCurrentTerm: boolean;
}

export interface StudentFeePayment {
  id: string;
  reference: string | null;
  receiptNumber: string | null;
  amount: number;
  date: string | null;
  paymentMethod: string | null;
  paymentType: string | null;
  status: string;
  termNames: string[];
}

export interface StudentFeesAnswer {
  studentId: string;
  studentName: string;
  currentTermId: string | null;
  totalOutstanding: number;
  previousBalance: number;
  currentTermBalance: number;
  totalPaid: number;
  invoices: StudentFeeBill[];
  payments: StudentFeePayment[];
}

/** A student as the finance windows hold one. */
export interface PickedStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}
