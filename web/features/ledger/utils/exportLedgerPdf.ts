import { renderPdfBlob } from '@/core/ui/pdf/usePdfDownload';
import { enqueueDownload } from '@/features/downloads';
import type { LedgerEvent } from '../api/ledgerOperations';
import { LedgerPdfDocument } from '../components/LedgerPdfDocument';

export interface LedgerPdfRequest {
  schoolName: string | null | undefined;
  title: string;
  note?: string | null;
  entries: readonly LedgerEvent[];
  fileName: string;
}

export const PDF_FAILED = 'The PDF could not be made.';

/** Renders a copy of the entries and hands it to the download centre; rejects when rendering fails. */
export async function exportLedgerPdf({ schoolName, title, note, entries, fileName }: LedgerPdfRequest): Promise<void> {
  const madeAt = new Date();
  const blob = await renderPdfBlob((pdf) => LedgerPdfDocument(pdf, { schoolName, title, note, entries, madeAt }));
  enqueueDownload({ blob, fileName });
}
