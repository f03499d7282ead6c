/** The toasts, through the toast library; `NotificationPortal` loads this module when it mounts. */
import type { CSSProperties } from 'react';
import { toast, Toaster } from 'sonner';

export type ToastResult = 'success' | 'error' | 'warning' | 'info';

export const TOAST_DURATION_MS = 4_000;

/**
 * The toasts' tones in the theme's colours: the toast library's own light tones put
 * their text below a readable contrast on their pale backgrounds (green 4.25:1, amber 3:1).
 */
const TOAST_TONES = {
  '--success-bg': 'var(--ok-soft)',
  '--success-border': 'var(--ok)',
  '--success-text': 'var(--ok)',
  '--info-bg': 'var(--primary-soft)',
  '--info-border': 'var(--primary)',
  '--info-text': 'var(--primary-strong)',
  '--warning-bg': 'var(--warn-soft)',
  '--warning-border': 'var(--warn)',
  '--warning-text': 'var(--warn)',
  '--error-bg': 'var(--bad-soft)',
  '--error-border': 'var(--bad)',
  '--error-text': 'var(--bad)',
} as CSSProperties;

/** Where the toasts show; mounted before the first toast is raised. */
export function ToastShelf() {
  return <Toaster position="top-center" richColors closeButton duration={TOAST_DURATION_MS} style={TOAST_TONES} />;
}

export function showToast(result: ToastResult, message: string): void {
  toast[result](message);
}

export function dismissToasts(): void {
  toast.dismiss();
}
