import { emit, invoke, listen } from '../core/native/index';

/**
 * Browser tests drive the bridge from Playwright through `window.qenNative`.
 * Only the loopback host (a development and test door) gets it; the desktop
 * window does not.
 */
export function exposeForLoopbackTests(): void {
  if (typeof window === 'undefined') return;
  const w = window as unknown as { webkit?: unknown; qenNative?: unknown };
  if (w.webkit) return;
  w.qenNative = { invoke, listen, emit };
}
