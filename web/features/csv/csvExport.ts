/**
 * Saving a CSV file of a "CSV" or "Spreadsheet" button: the text comes from the helpers in
 * `@/core/ui/csv/csv`, the saving from the download centre.
 */
import { csvBlob } from '@/core/ui/csv/csv';
import { enqueueDownload } from '@/features/downloads';

/** Hands the file to the download centre and returns at once. */
export function downloadCsv(text: string, fileName: string): void {
  enqueueDownload({ blob: csvBlob(text), fileName });
}
