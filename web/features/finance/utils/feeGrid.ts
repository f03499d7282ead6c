/**
 * The fees grid's editing model and the rules around it: building it from a term's fee structure,
 * the column totals and the lines each column sends, the save input, the toast after an apply, the
 * term's figures and the student list's filters.
 */
import { isActiveClass } from '@/core/format/activeClass';
import { classLevelName, nameWithSession } from '@/features/structure';

/** The column of the amounts every class pays unless it has its own. */
export const ALL_CLASSES = '__all__';

export interface FeeLine {
  name: string;
  amount: number;
}

export interface FeeStructure {
  id?: string | null;
  termId?: string;
  defaults?: FeeLine[] | null;
  classOverrides?: Array<{ classId: string; items: FeeLine[] }> | null;
  dueDate?: string | null;
  appliedAt?: string | null;
  copiedFromTermId?: string | null;
  updatedAt?: string | null;
}

export interface FeeModel {
  lines: Array<{ id: string; name: string }>;
  /** Column key → row id → the amount as typed. */
  amounts: Record<string, Record<string, string>>;
  /** The classes with fees of their own, in the order they were added. */
  classColumns: string[];
  /** Year-month-day, or empty. */
  dueDate: string;
  dirty: boolean;
}

let rowCounter = 0;
/** A new line's row id; one counter for every grid, only growing, so ids never repeat. */
export const nextRowId = () => `row-${rowCounter++}`;

/**
 * The editing model of a structure: one line per fee name (matched ignoring case) across the
 * all-classes column and each class's own, or one line per fee type when the structure has none.
 */
export function modelFromStructure(structure: FeeStructure, feeTypeNames: readonly string[]): FeeModel {
  const lines: FeeModel['lines'] = [];
  const amounts: FeeModel['amounts'] = {};
  const place = (column: string, items: readonly FeeLine[] | null | undefined) => {
    for (const item of items ?? []) {
      let line = lines.find((l) => l.name.toLowerCase() === String(item.name).toLowerCase());
      if (!line) {
        line = { id: nextRowId(), name: item.name };
        lines.push(line);
      }
      amounts[column] = { ...amounts[column], [line.id]: String(item.amount) };
    }
  };
  place(ALL_CLASSES, structure.defaults);
  const overrides = structure.classOverrides ?? [];
  for (const override of overrides) place(override.classId, override.items);
  if (lines.length === 0) for (const name of feeTypeNames) lines.push({ id: nextRowId(), name });
  return {
    lines,
    amounts,
    classColumns: overrides.map((o) => o.classId),
    dueDate: structure.dueDate ? structure.dueDate.slice(0, 10) : '',
    dirty: false,
  };
}

/** An amount as typed, as a number; a text that is not one counts as 0. */
export function parsedAmount(text: string | undefined): number {
  const trimmed = (text ?? '').trim();
  const n = trimmed ? Number(trimmed) : 0;
  return Number.isFinite(n) ? n : 0;
}

/** "Total per student" of a column: every line counts, named or not. */
export function columnTotal(model: FeeModel, column: string): number {
  return model.lines.reduce((sum, line) => sum + parsedAmount(model.amounts[column]?.[line.id]), 0);
}

/** What a column sends: one item per named line. */
export function columnItems(model: FeeModel, column: string): FeeLine[] {
  return model.lines
    .filter((line) => line.name.trim())
    .map((line) => ({ name: line.name.trim(), amount: parsedAmount(model.amounts[column]?.[line.id]) }));
}

/** Whether two named lines share a name, ignoring case and surrounding blanks. */
export function hasDuplicateLineName(model: FeeModel): boolean {
  const names = model.lines.map((l) => l.name.trim().toLowerCase()).filter(Boolean);
  return new Set(names).size !== names.length;
}

/** The save's input: the due date as midnight UTC of the chosen day, whatever the computer's zone. */
export function saveInput(model: FeeModel, term: string, apply: boolean) {
  return {
    term,
    defaults: columnItems(model, ALL_CLASSES),
    classOverrides: model.classColumns.map((classId) => ({ classId, items: columnItems(model, classId) })),
    dueDate: model.dueDate ? `${model.dueDate}T00:00:00.000Z` : null,
    apply,
  };
}

export interface ApplyCounts {
  created: number;
  updated: number;
  adjusted: number;
  unchanged: number;
}

/** The success toast of a save: what an apply did, or that the bills were left alone. */
export function saveToast(applied: ApplyCounts | null | undefined): string {
  if (!applied) return "Fee structure saved. Students' bills are unchanged until you apply it.";
  const parts = [
    [applied.created, ' billed'],
    [applied.updated, ' updated'],
    [applied.adjusted, ' left as adjusted'],
  ]
    .filter(([count]) => count !== 0)
    .map(([count, what]) => `${count}${what}`);
  return parts.length ? `Fees applied: ${parts.join(', ')}.` : 'Fees applied. Nothing needed changing.';
}

export interface TermStudentRow {
  studentId: string;
  studentName: string;
  studentNumber?: string | null;
  classId?: string | null;
  className?: string | null;
  classNum?: number | null;
  section?: string | null;
  invoiceId?: string | null;
  items: Array<{ description: string; amount: number }>;
  totalAmount: number;
  amountPaid: number;
  balance: number;
  status: string;
  adjusted: boolean;
  note?: string | null;
  previousBalance: number;
}

/** The term's three figures over every row: billed, paid, and still owed this term and before. */
export function termFigures(rows: readonly TermStudentRow[]) {
  let billed = 0;
  let paid = 0;
  let owed = 0;
  for (const row of rows) {
    billed += row.totalAmount;
    paid += row.amountPaid;
    owed += Math.max(0, row.balance) + row.previousBalance;
  }
  return { billed, paid, owed };
}

export interface RowFilters {
  search: string;
  classId: string;
  owingOnly: boolean;
}

export function filterRows(rows: readonly TermStudentRow[], filters: RowFilters): TermStudentRow[] {
  const search = filters.search.trim().toLowerCase();
  return rows.filter(
    (row) =>
      (!search ||
        row.studentName.toLowerCase().includes(search) ||
        String(row.studentNumber ?? '')
          .toLowerCase()
          .includes(search)) &&
      (!filters.classId || row.classId === filters.classId) &&
      (!filters.owingOnly || row.balance + row.previousBalance > 0),
  );
}

export interface FeeTerm {
  id: string;
  name?: string | null;
  sessionLabel?: string | null;
  isCurrent?: boolean;
}

/** "First Term · 2026/2027", leaving out an empty part. */
export const termLabel = (term: FeeTerm | null | undefined) => nameWithSession(term?.name, term?.sessionLabel);

/** The term picked, else the current one, else the first. */
export function chosenTerm(terms: readonly FeeTerm[], picked: string): FeeTerm | null {
  return terms.find((t) => t.id === picked) ?? terms.find((t) => t.isCurrent) ?? terms[0] ?? null;
}

export interface FeeClass {
  id: string;
  name?: string | null;
  classNum?: number | null;
  status?: string | null;
}

/** The grid's classes: retired ones left out, by level, named by the education system's names when it has them. */
export function classOptions(classes: readonly FeeClass[], classNames: readonly string[]) {
  return classes
    .filter((c) => isActiveClass({ status: c.status }))
    .map((c) => ({ c, num: typeof c.classNum === 'number' ? c.classNum : 0 }))
    .sort((a, b) => a.num - b.num)
    .map(({ c }) => ({
      id: c.id,
      name:
        typeof c.classNum === 'number' && classNames.length > 0
          ? classLevelName(c.classNum, classNames)
          : String(c.name ?? ''),
    }));
}

export interface BillLine {
  description: string;
  amount: string;
}

/**
 * The lines a bill sends: a line counts when it has a name or an amount that is a number; a counted
 * line needs a name and an amount of 0 or more. Lines that do not count are dropped.
 */
export function billItems(
  lines: readonly BillLine[],
): { ok: true; items: Array<{ description: string; amount: number }> } | { ok: false; message: string } {
  const items: Array<{ description: string; amount: number }> = [];
  for (const line of lines) {
    const name = line.description.trim();
    const text = line.amount.trim();
    const amount = text ? Number(text) : NaN;
    if (!name && !(text && Number.isFinite(amount))) continue;
    if (!name) return { ok: false, message: 'Every line needs a name.' };
    if (!Number.isFinite(amount) || amount < 0) return { ok: false, message: `Enter an amount for "${name}".` };
    items.push({ description: name, amount });
  }
  return { ok: true, items };
}

/** The bill dialog's totals, and the warning when the bill drops below what was paid. */
export function billTotals(lines: readonly BillLine[], amountPaid: number | null | undefined) {
  const total = lines.reduce((sum, line) => sum + parsedAmount(line.amount), 0);
  const paid = amountPaid ?? 0;
  return { total, paid, balance: total - paid, creditWarning: total < paid };
}
