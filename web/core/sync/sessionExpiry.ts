/**
 * Ends an expired session once: however many requests come back refused
 * together, the user sees one alert and the page loads the sign-in once.
 */
import type { Notice } from './notices';

export const SESSION_EXPIRED_MESSAGE = 'Your session has expired. Please log in again.';
export const SESSION_EXPIRED_HEADER = 'Session Expired';

export interface SessionExpiryDependencies {
  sessionStorage: Pick<Storage, 'getItem' | 'removeItem'>;
  localStorage: Pick<Storage, 'getItem'>;
  /** Shows the alert; the application hands in its toasts. */
  notify: (notice: Notice) => void;
  /** A full page load, not a route change: it starts the page afresh. */
  loadPage: (url: string) => void;
  stopTokenRefresh: () => void;
}

/** The sign-in address of the stored role; "/login" when the stored session is missing or unreadable. */
export function signInPathOf(storedAuth: string | null): string {
  if (!storedAuth) return '/login';
  try {
    const type = (JSON.parse(storedAuth) as { type?: unknown } | null)?.type;
    return typeof type === 'string' && type ? `/login/${type}` : '/login';
  } catch {
    return '/login';
  }
}

export class SessionExpiry {
  private expired = false;

  constructor(private readonly deps: SessionExpiryDependencies) {}

  get handled(): boolean {
    return this.expired;
  }

  /** Runs the expiry steps when a token is still stored and no expiry was handled yet. */
  handle(): void {
    if (this.expired || !this.deps.sessionStorage.getItem('token')) return;
    this.expired = true;
    try {
      this.deps.stopTokenRefresh();
    } catch (error) {
      console.error('[serverClient] stopping the token refresh failed:', error);
    }
    // The stored session and the token kept in the database stay, so the user can unlock offline.
    this.deps.sessionStorage.removeItem('token');
    this.deps.notify({ result: 'alert', message: SESSION_EXPIRED_MESSAGE, header: SESSION_EXPIRED_HEADER });
    this.deps.loadPage(signInPathOf(this.deps.localStorage.getItem('auth')));
  }
}
