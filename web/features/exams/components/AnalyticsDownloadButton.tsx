import { PdfDownloadButton } from '@/core/ui/pdf/PdfDownloadButton';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';

export interface AnalyticsDownloadButtonProps {
  document: PdfDocument | null | undefined;
  fileName: string;
  disabled?: boolean;
}

const TEXTS = {
  building: 'Generating PDF report…',
  failed: 'Failed to generate PDF',
  logPrefix: '[AnalyticsDownloadButton] PDF build failed:',
};

/** Saves an analytics report as a PDF through the download centre. */
export function AnalyticsDownloadButton(props: AnalyticsDownloadButtonProps) {
  return <PdfDownloadButton {...props} label="Download PDF" busyLabel="Preparing PDF…" texts={TEXTS} />;
}
