/**
 * Which page last failed to reach the school server, for the connection
 * notice. Background traffic (sync, notifications, token refresh, sign-in)
 * never marks a page: its callers handle their own failures.
 */
import { ListenerSet } from './listeners';

const BACKGROUND_PATTERNS: readonly RegExp[] = [
  /Changes$/,
  /^Sync[A-Z]/,
  /Notification/,
  /RefreshToken$/,
  /^MyStaffPermissions$/,
  // The sign-in operations, whatever capitalisation the document uses.
  /^(login|teacherLogin|staffLogin)$/i,
];

/** True for background operations, and for anonymous ones. */
export function isBackgroundOperation(operationName?: string | null): boolean {
  if (!operationName) return true;
  return BACKGROUND_PATTERNS.some((pattern) => pattern.test(operationName));
}

export class ReachabilityTracker {
  private path: string | null = null;
  private readonly listeners = new ListenerSet<string | null>();
  private readonly failedRequests = new ListenerSet<void>();

  constructor(private readonly currentPath: () => string = () => globalThis.location?.pathname ?? '/') {}

  /** Records the current page as unreachable, unless the operation is background. */
  markPageUnreachable(operationName?: string | null): void {
    if (isBackgroundOperation(operationName)) return;
    const path = this.currentPath();
    if (path === this.path) return;
    this.path = path;
    this.listeners.emit(path);
  }

  /**
   * A request of any kind (background ones included) never reached the server. The online flag
   * hears of it at once instead of at its next probe, which may be many seconds away.
   */
  requestFailed(): void {
    this.failedRequests.emit(undefined);
  }

  onRequestFailed(listener: () => void): () => void {
    return this.failedRequests.add(listener);
  }

  getUnreachablePath(): string | null {
    return this.path;
  }

  clearUnreachable(): void {
    if (this.path === null) return;
    this.path = null;
    this.listeners.emit(null);
  }

  onUnreachableChange(listener: (path: string | null) => void): () => void {
    return this.listeners.add(listener);
  }
}

export const reachability = new ReachabilityTracker();
export const markPageUnreachable = (name?: string | null) => reachability.markPageUnreachable(name);
export const getUnreachablePath = () => reachability.getUnreachablePath();
export const clearUnreachable = () => reachability.clearUnreachable();
export const onUnreachableChange = (listener: (path: string | null) => void) =>
  reachability.onUnreachableChange(listener);
export const onRequestFailed = (listener: () => void) => reachability.onRequestFailed(listener);
