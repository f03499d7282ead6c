import type { ReactNode } from 'react';
import { openUrl } from '@/core/native/services';

/** A link a page may open: http and https only. */
export function openableUrl(value: unknown): string | null {
  if (typeof value !== 'string' || !value.trim()) return null;
  try {
    const url = new URL(value.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

export interface ExternalLinkProps {
  url: unknown;
  children: ReactNode;
  className?: string;
  /** Show the children as plain text when the address may not be opened, instead of nothing. */
  textOtherwise?: boolean;
}

/**
 * A record's link opened in the desktop's browser by the platform's opener, never inside the app's
 * own window; only http and https addresses are offered.
 */
export function ExternalLink({ url, children, className, textOtherwise = false }: ExternalLinkProps) {
  const target = openableUrl(url);
  if (!target) return textOtherwise ? <span className={className}>{children}</span> : null;
  return (
    <a
      href={target}
      className={className}
      target="_blank"
      rel="noreferrer"
      onClick={(event) => {
        event.preventDefault();
        void openUrl(target).catch((failure: unknown) => console.warn('[ExternalLink] could not open:', failure));
      }}
    >
      {children}
    </a>
  );
}
