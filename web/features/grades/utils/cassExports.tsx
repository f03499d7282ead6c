/** The score sheet's three exports: a PDF and a spreadsheet through the download centre, and a print. */
import { renderReactPdf } from '@/core/ui/documents/reactPdf';
import { printHtml } from '@/core/ui/print';
import { downloadCsv } from '@/features/csv';
import { enqueueDownload } from '@/features/downloads';
import { CassScoreSheetPdf } from '../components/CassScoreSheetPdf';
import { cassSheetCsv, cassSheetFileName, cassSheetHtml, type CassScoreSheet } from './cassScoreSheet';

/** The PDF's bytes, made now. */
export function cassSheetPdfBytes(sheet: CassScoreSheet, createdAt = new Date()): Promise<Uint8Array> {
  return renderReactPdf((pdf) => <CassScoreSheetPdf pdf={pdf} sheet={sheet} createdAt={createdAt} />);
}

export async function exportCassPdf(sheet: CassScoreSheet): Promise<void> {
  const bytes = await cassSheetPdfBytes(sheet);
  const blob = new Blob([bytes as BlobPart], { type: 'application/pdf' });
  enqueueDownload({ blob, fileName: `${cassSheetFileName(sheet.info)}.pdf` });
}

export function exportCassSpreadsheet(sheet: CassScoreSheet): void {
  downloadCsv(cassSheetCsv(sheet), `${cassSheetFileName(sheet.info)}.csv`);
}

export function printCassSheet(sheet: CassScoreSheet): Promise<void> {
  return printHtml(cassSheetHtml(sheet));
}
