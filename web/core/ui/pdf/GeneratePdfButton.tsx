import { PdfDownloadButton } from './PdfDownloadButton';
import type { PdfDocument } from './usePdfDownload';

export interface GeneratePdfButtonProps {
  document: PdfDocument | null | undefined;
  fileName: string;
  className?: string;
}

const TEXTS = {
  building: 'Generating Report',
  failed: 'Failed to generate PDF',
  logPrefix: '[GeneratePdfButton] PDF build failed:',
};

/** Builds a report's PDF in the page and saves it through the download centre. */
export function GeneratePdfButton(props: GeneratePdfButtonProps) {
  return <PdfDownloadButton {...props} label="Generate PDF Report" busyLabel="Preparing PDF..." texts={TEXTS} />;
}
