/**
 * A module (or what is made from one) loaded the first time it is used, not with the script the
 * window starts with. The chunks come from the embedded assets, so they are there offline too; a
 * load that fails all the same is tried again on the next use.
 */
import { useEffect, useSyncExternalStore } from 'react';

export interface LoadedOnUse<T> {
  /** What was loaded, or null while it is not (yet) there. */
  current(): T | null;
  /** Starts the load once; answers what it loaded. */
  load(): Promise<T>;
  subscribe(listener: () => void): () => void;
}

export function loadedOnUse<T>(load: () => Promise<T>): LoadedOnUse<T> {
  let loaded: T | null = null;
  let loading: Promise<T> | null = null;
  const listeners = new Set<() => void>();
  return {
    current: () => loaded,
    load() {
      loading ??= load().then(
        (value) => {
          loaded = value;
          for (const listener of [...listeners]) listener();
          return value;
        },
        (error: unknown) => {
          loading = null;
          throw error;
        },
      );
      return loading;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/**
 * What `holder` loaded, or null until it is there; re-renders when it arrives. With `wanted` false
 * (a caller that brought its own, as tests do) it neither loads nor waits.
 */
export function useLoadedOnUse<T>(holder: LoadedOnUse<T>, what: string, wanted = true): T | null {
  const current = useSyncExternalStore(holder.subscribe, holder.current);
  useEffect(() => {
    if (wanted && !holder.current()) {
      holder.load().catch((error: unknown) => console.error(`${what} could not load:`, error));
    }
  }, [holder, what, wanted]);
  return wanted ? current : null;
}
