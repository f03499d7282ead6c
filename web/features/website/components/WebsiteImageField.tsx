import { useRef, useState, type ReactNode } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import { errorText } from '@/core/data/errors';
import { UPLOAD_FAILED, uploadWebsiteImage } from '../utils/uploadWebsiteImage';
import styles from './Website.module.css';

export interface WebsiteImageFieldProps {
  label: string;
  hint?: ReactNode;
  value: string;
  onChange: (value: string) => void;
  /** Told a failed upload's message; the field keeps its old picture. */
  onError: (message: string) => void;
}

/** A picture of the website: shown, uploaded from a chosen file, replaced or removed. */
export function WebsiteImageField({ label, hint, value, onChange, onError }: WebsiteImageFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);

  const upload = async (file: File | undefined) => {
    if (!file) return;
    setUploading(true);
    try {
      onChange(await uploadWebsiteImage(file));
    } catch (error) {
      onError(errorText(error, UPLOAD_FAILED));
    } finally {
      setUploading(false);
      if (input.current) input.current.value = '';
    }
  };

  return (
    <div role="group" aria-label={label}>
      <span className={styles.fieldLabel}>{label}</span>
      <div className={styles.image}>
        {value ? <img src={value} alt={label} /> : <span className={styles.noImage}>No image</span>}
        <KitButton kind="ghost" disabled={uploading} onClick={() => input.current?.click()}>
          {uploading ? 'Uploading…' : value ? 'Replace' : 'Upload'}
        </KitButton>
        {value && (
          <KitButton kind="ghost" disabled={uploading} onClick={() => onChange('')}>
            Remove
          </KitButton>
        )}
        <input
          ref={input}
          type="file"
          accept="image/*"
          hidden
          aria-label={`${label} file`}
          onChange={(e) => void upload(e.target.files?.[0])}
        />
      </div>
      {hint && <small className={styles.muted}>{hint}</small>}
    </div>
  );
}
