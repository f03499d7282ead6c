import { Icon } from '@mdi/react';
import { mdiClose, mdiFilePdfBox } from '@mdi/js';
import { useRef, useState } from 'react';
import { SERVER_URL } from '@/core/sync/serverSettings';
import { useNotify } from '@/core/ui/kit/useNotify';
import { uploadPolicyPdf } from '../api/uploadPolicyPdf';
import { openableLink } from '../utils/policies';
import styles from './Policies.module.css';

export interface PolicyPdfUploadProps {
  pdfUrl: string | null;
  pdfFileName: string | null;
  onUploaded: (link: string, fileName: string) => void;
  onRemove: () => void;
  isOnline?: boolean;
  disabled?: boolean;
}

/** A policy's PDF: the uploaded file with "Open" and remove, or the chooser that uploads one. */
export function PolicyPdfUpload({
  pdfUrl,
  pdfFileName,
  onUploaded,
  onRemove,
  isOnline = true,
  disabled = false,
}: PolicyPdfUploadProps) {
  const notify = useNotify();
  const input = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const choose = async (file: File | undefined) => {
    if (!file) return;
    setError(null);
    setUploading(true);
    try {
      const { link, fileName } = await uploadPolicyPdf(file);
      onUploaded(link, fileName);
    } catch (failure) {
      const message = (failure as Error).message;
      setError(message);
      notify('error', message);
    } finally {
      setUploading(false);
      if (input.current) input.current.value = '';
    }
  };

  if (pdfUrl) {
    return (
      <div className={styles.row} data-testid="policy-pdf">
        <Icon path={mdiFilePdfBox} size={0.9} aria-hidden="true" />
        <span>{pdfFileName || 'policy.pdf'}</span>
        <button
          type="button"
          className={styles.iconButton}
          title="Open in a new tab"
          onClick={() => {
            const link = openableLink(pdfUrl, SERVER_URL);
            if (link) window.open(link, '_blank', 'noopener,noreferrer');
          }}
        >
          Open
        </button>
        {!disabled && (
          <button type="button" className={styles.iconButton} title="Remove" aria-label="Remove" onClick={onRemove}>
            <Icon path={mdiClose} size={0.7} aria-hidden="true" />
          </button>
        )}
      </div>
    );
  }

  const blocked = disabled || uploading || !isOnline;
  return (
    <div className={styles.field}>
      <button type="button" className={styles.drop} disabled={blocked} onClick={() => input.current?.click()}>
        <strong>{uploading ? 'Uploading…' : 'Choose a PDF'}</strong>
        <span className={styles.muted}>Up to 10MB</span>
      </button>
      <input
        ref={input}
        className={styles.hiddenInput}
        type="file"
        accept="application/pdf,.pdf"
        aria-label="PDF file"
        disabled={blocked}
        onChange={(event) => void choose(event.target.files?.[0])}
      />
      {!isOnline && <p className={styles.muted}>PDF upload needs a connection — you&apos;re offline right now.</p>}
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
