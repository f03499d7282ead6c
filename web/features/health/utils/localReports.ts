/**
 * The local copy of every health report this computer has been shown, one row per month in
 * `school_health_reports`, written clean: no role syncs it, it only keeps viewed months readable
 * offline. Failures to write are left unsaid; a row that cannot be read is skipped.
 */
import { DB } from '@/core/data/DB';
import type { SchoolHealthReport } from '../types';
import { localReportId, type MonthKey } from './healthMonths';

const STORE = 'school_health_reports';

const isReport = (value: unknown): value is SchoolHealthReport =>
  !!value &&
  typeof value === 'object' &&
  typeof (value as SchoolHealthReport).year === 'number' &&
  typeof (value as SchoolHealthReport).month === 'number';

function reportOf(row: Record<string, unknown> | null): SchoolHealthReport | null {
  if (!row) return null;
  let data = row.data;
  if (typeof data === 'string') {
    try {
      data = JSON.parse(data) as unknown;
    } catch {
      return null;
    }
  }
  return isReport(data) ? data : null;
}

/** Keeps the reports as this computer's copies, replacing earlier copies of the same months. */
export async function keepLocalReports(reports: readonly SchoolHealthReport[]): Promise<void> {
  for (const report of reports) {
    if (!isReport(report)) continue;
    const key = { year: report.year, month: report.month };
    await DB.records
      .put(STORE, { id: localReportId(key), year: key.year, month: key.month, data: report }, false)
      .catch(() => undefined);
  }
}

/** The copy of one month, or null. */
export async function localReport(key: MonthKey): Promise<SchoolHealthReport | null> {
  try {
    return reportOf(await DB.records.get(STORE, localReportId(key)));
  } catch {
    return null;
  }
}

/** Every copy, newest month first. */
export async function localReports(): Promise<SchoolHealthReport[]> {
  try {
    const rows = await DB.records.getAll(STORE);
    return rows
      .map(reportOf)
      .filter((r): r is SchoolHealthReport => r !== null)
      .sort((a, b) => b.year - a.year || b.month - a.month);
  } catch {
    return [];
  }
}
