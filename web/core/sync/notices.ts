/**
 * How the sync layer speaks to the user. It knows nothing of how notices are shown: the application
 * hands in its toasts and its status line (a prop of `SyncEngineProvider`, the session expiry's notifier).
 */

/** A notice, shaped as the application's toasts take it; "alert" is the blocking card with a header. */
export interface Notice {
  result: 'success' | 'error' | 'warning' | 'info' | 'loading' | 'alert';
  message: string;
  header?: string;
}

/** The sync progress line at the bottom right. */
export interface StatusLine {
  result: 'success' | 'error';
  message: string;
}

export interface SyncNotices {
  toast(notice: Notice): void;
  /** Sets the status line; null clears it. */
  status(line: StatusLine | null): void;
}
