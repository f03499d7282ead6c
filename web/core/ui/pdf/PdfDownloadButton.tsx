import { Download } from 'react-feather';
import { usePdfDownload, type PdfDocument, type PdfDownloadTexts } from './usePdfDownload';

export interface PdfDownloadButtonProps {
  document: PdfDocument | null | undefined;
  fileName: string;
  className?: string;
  disabled?: boolean;
  /** The button's text at rest and while the file is built. */
  label: string;
  busyLabel: string;
  texts: PdfDownloadTexts;
}

/** A download-icon button that builds a PDF and saves it through the download centre. */
export function PdfDownloadButton({
  document,
  fileName,
  className,
  disabled = false,
  label,
  busyLabel,
  texts,
}: PdfDownloadButtonProps) {
  const { busy, download } = usePdfDownload(texts);
  return (
    <button
      type="button"
      className={className}
      disabled={disabled || busy}
      aria-busy={busy}
      onClick={() => {
        if (!disabled) void download(document, fileName);
      }}
    >
      <Download size={14} aria-hidden="true" /> {busy ? busyLabel : label}
    </button>
  );
}
