/**
 * The plain data export: each store kept on this computer as a CSV file in
 * one ZIP archive with a short README, readable without QEN. Records come
 * from the local database service already decrypted; nothing is written back.
 */
import { strToU8, zipSync, type Zippable } from 'fflate';
import { DB } from '@/core/data/DB';
import { storeLabel } from '@/core/sync/storeLabels';
import { enqueueDownload } from '@/features/downloads';
import type { EnqueueRequest } from '@/features/downloads';
import { toCsv, withByteOrderMark } from '@/core/ui/csv/csv';

/** In this order, which is also the order of the files in the archive. */
export const LOCAL_EXPORT_STORES: readonly string[] = [
  'students',
  'classes',
  'class_sections',
  'subjects',
  'subject_assignments',
  'sessions',
  'terms',
  'teachers',
  'non_teaching_staff',
  'attendance',
  'grade_records',
  'terminal_reports',
  'mid_term_reports',
  'weekly_reports',
  'disciplinary_records',
  'timetables',
  'assignments',
  'payments',
  'invoices',
  'expenses',
];

/** Key material, sync bookkeeping and secrets never leave in clear files. */
export const LOCAL_EXPORT_DROPPED_FIELDS: ReadonlySet<string> = new Set([
  'encPayload',
  'dekIv',
  'dekCipher',
  'isDirty',
  '_decryptionFailed',
  'password',
  'resetToken',
  'resetTokenExpiry',
]);

type ExportRecord = Record<string, unknown>;

export interface LocalExportDependencies {
  getAll: (store: string) => Promise<ExportRecord[]>;
  enqueue: (request: EnqueueRequest) => unknown;
  now: () => Date;
}

const defaultDependencies: LocalExportDependencies = {
  getAll: (store) => DB.getAll(store),
  enqueue: enqueueDownload,
  now: () => new Date(),
};

function isExported(record: ExportRecord): boolean {
  return !record._deleted && !record._decryptionFailed;
}

/** Every field name of the records in order of first appearance, less the dropped ones. */
function columnsOf(records: readonly ExportRecord[]): string[] {
  const seen = new Set<string>();
  for (const record of records)
    for (const field of Object.keys(record)) if (!LOCAL_EXPORT_DROPPED_FIELDS.has(field)) seen.add(field);
  return [...seen];
}

function cellValue(value: unknown): unknown {
  if (value === null || value === undefined) return '';
  if (typeof value === 'object') return JSON.stringify(value);
  return value;
}

export function exportArchiveName(now: Date): string {
  return `mirevald-data-${now.toISOString().slice(0, 10)}.zip`;
}

/**
 * Builds the archive and hands it to the download centre.
 * @param storeNames when given, only the stores of the export list it holds (the sync engine's stores).
 * @returns the number of stores written.
 */
export async function exportLocalData(
  storeNames?: readonly string[] | null,
  deps: LocalExportDependencies = defaultDependencies,
): Promise<number> {
  const entries: Zippable = {};
  const counts: string[] = [];
  for (const store of LOCAL_EXPORT_STORES) {
    if (storeNames && !storeNames.includes(store)) continue;
    let records: ExportRecord[];
    try {
      records = await deps.getAll(store);
    } catch {
      // A store that cannot be read now (locked, or not on this computer) is left out.
      continue;
    }
    const kept = records.filter(isExported);
    if (kept.length === 0) continue;
    const columns = columnsOf(kept).map((field) => ({ key: field, label: field }));
    const rows = kept.map((record) => Object.fromEntries(columns.map(({ key }) => [key, cellValue(record[key])])));
    entries[`${store}.csv`] = strToU8(withByteOrderMark(toCsv(columns, rows)));
    counts.push(`${storeLabel(store)}: ${kept.length}`);
  }

  const now = deps.now();
  const readme = [
    'QEN data export',
    `Made ${now.toLocaleString('en-GB')} from the copy kept on this computer.`,
    'Changes not yet sent to the server are included; records this computer',
    "doesn't keep are not.",
    '',
    ...counts,
  ].join('\r\n');
  entries['README.txt'] = strToU8(readme);

  const archive = zipSync(entries);
  deps.enqueue({
    kind: 'blob',
    blob: new Blob([archive as BlobPart], { type: 'application/zip' }),
    fileName: exportArchiveName(now),
  });
  return counts.length;
}
