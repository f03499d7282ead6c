/**
 * The session-and-term choice of an analytics screen, and the SQL conditions it turns into. Every
 * condition is empty or a text beginning with " AND", its values bound in order.
 */
import type { SqlValue } from '../sqlBridge';
import { analyticsDbOf, type AnalyticsDb } from './analyticsDb';
import { analyticsSelect } from './analyticsSelect';
import { notDeletedSql } from './sqlFragments';

export interface AnalyticsContext {
  schoolId: string | null;
  sessionId: string | null;
  termId: string | null;
  /** Null: no term chosen, no condition. Empty: the choice matches no term, so nothing counts. */
  termIds: string[] | null;
  /** Year-month-day of the chosen terms' earliest start and latest end; null when unknown. */
  from: string | null;
  to: string | null;
  /** The education system's class names by class number. */
  classNames: readonly string[];
  db: AnalyticsDb | null;
}

export interface AnalyticsContextInput {
  schoolId: string | null | undefined;
  sessionId?: string | null;
  termId?: string | null;
  classNames?: readonly string[] | null;
  /** The connection to read; the open database's when not given. */
  db?: AnalyticsDb | null;
}

export interface SqlCondition {
  sql: string;
  params: SqlValue[];
}

interface TermRow {
  id: string;
  start: string | null;
  end: string | null;
}

const dayOf = (value: string | null | undefined) => (typeof value === 'string' && value ? value.slice(0, 10) : null);

/** The context every analytics query takes: the chosen terms read from the local `terms` table. */
export async function buildAnalyticsContext(input: AnalyticsContextInput): Promise<AnalyticsContext> {
  const db = input.db === undefined ? analyticsDbOf() : input.db;
  const context: AnalyticsContext = {
    schoolId: input.schoolId || null,
    sessionId: input.sessionId || null,
    termId: input.termId || null,
    termIds: null,
    from: null,
    to: null,
    classNames: input.classNames ?? [],
    db,
  };
  if (!db || !context.schoolId) return context;
  let rows: TermRow[];
  // Read like every other statement of the kit: a failing read (a locked or closing database) counts
  // as no terms, so the choice matches nothing instead of leaving every section counting forever.
  if (context.termId) {
    // The one chosen term, even when deleted since: a report of it still has its dates.
    rows = await analyticsSelect<TermRow>(context, 'SELECT id, start, "end" FROM terms WHERE id = ?', [context.termId]);
  } else if (context.sessionId) {
    rows = await analyticsSelect<TermRow>(
      context,
      'SELECT id, start, "end" FROM terms WHERE session_id = ? AND (_deleted IS NULL OR _deleted = 0)',
      [context.sessionId],
    );
  } else {
    return context;
  }
  const starts = rows.map((r) => dayOf(r.start)).filter((d): d is string => d !== null);
  const ends = rows.map((r) => dayOf(r.end)).filter((d): d is string => d !== null);
  starts.sort();
  ends.sort();
  context.termIds = rows.map((r) => String(r.id));
  context.from = starts[0] ?? null;
  context.to = ends[ends.length - 1] ?? null;
  return context;
}

const NONE: SqlCondition = Object.freeze({ sql: '', params: [] }) as SqlCondition;
const NOTHING = () => ({ sql: ' AND 1 = 0', params: [] });

/** Rows whose term `column` is one of the chosen terms. */
export function termFilter(context: AnalyticsContext, column: string): SqlCondition {
  const ids = context.termIds;
  if (ids === null) return { ...NONE, params: [] };
  if (ids.length === 0) return NOTHING();
  return { sql: ` AND ${column} IN (${ids.map(() => '?').join(', ')})`, params: [...ids] };
}

/** Rows whose date `column` falls within the chosen terms' dates; none when those dates are unknown. */
export function termDateFilter(context: AnalyticsContext, column: string): SqlCondition {
  if (context.termIds === null) return { ...NONE, params: [] };
  if (!context.from || !context.to) return NOTHING();
  return { sql: ` AND substr(${column}, 1, 10) BETWEEN ? AND ?`, params: [context.from, context.to] };
}

/** Rows with a term go by the term, rows without one by the date. */
export function termOrDateFilter(context: AnalyticsContext, termColumn: string, dateColumn: string): SqlCondition {
  if (context.termIds === null) return { ...NONE, params: [] };
  const byTerm = termFilter(context, termColumn);
  const byDate = termDateFilter(context, dateColumn);
  return {
    sql: ` AND ((${termColumn} IS NOT NULL${byTerm.sql}) OR (${termColumn} IS NULL${byDate.sql}))`,
    params: [...byTerm.params, ...byDate.params],
  };
}

/**
 * The money collected in the context's terms, as every screen that shows it counts it: the school's
 * SUCCESSFUL payments that are not deleted, of those terms by their term, or by their date when they
 * carry none. The condition starts with " AND"; its first parameter is the school id.
 */
export function collectedPaymentsSql(context: AnalyticsContext, alias = 'p'): SqlCondition {
  const inTerms = termOrDateFilter(context, `${alias}.term_id`, `${alias}.date`);
  return {
    sql: ` AND ${alias}.school_id = ? AND ${notDeletedSql(alias)} AND UPPER(TRIM(COALESCE(${alias}.status, ''))) = 'SUCCESSFUL'${inTerms.sql}`,
    params: [context.schoolId, ...inTerms.params],
  };
}
