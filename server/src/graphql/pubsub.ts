/** A change announcement: the collections of one school that changed. */
export interface ChangeEvent {
  schoolId: string;
  collections: string[];
}

/**
 * In-memory publish/subscribe by key: each subscription receives, in order, the values published
 * under its key after it was opened. Both live feeds of this server (changed collections per
 * school, new notifications per recipient) are one of these.
 */
export class KeyedPubSub<T> {
  private readonly listeners = new Map<string, Set<(value: T) => void>>();

  publish(key: string, value: T): void {
    // A copy, so a subscription ended by one of the listeners does not disturb the loop.
    for (const listener of [...(this.listeners.get(key) ?? [])]) listener(value);
  }

  /**
   * An async iterator of the values published under the key, ended by `return()` (graphql-ws
   * calls it when the client completes or disconnects). Values that arrive while nobody awaits
   * `next()` wait in a queue.
   */
  subscribe(key: string): AsyncIterableIterator<T> {
    const queue: T[] = [];
    let wake: ((r: IteratorResult<T>) => void) | null = null;
    let done = false;
    const set = this.listeners.get(key) ?? new Set<(value: T) => void>();
    this.listeners.set(key, set);
    const listener = (value: T) => {
      if (wake) {
        const w = wake;
        wake = null;
        w({ value, done: false });
      } else queue.push(value);
    };
    set.add(listener);
    const finish = (): Promise<IteratorResult<T>> => {
      done = true;
      set.delete(listener);
      if (set.size === 0) this.listeners.delete(key);
      if (wake) wake({ value: undefined, done: true });
      wake = null;
      return Promise.resolve({ value: undefined, done: true });
    };
    return {
      next: () => {
        if (queue.length) return Promise.resolve({ value: queue.shift()!, done: false });
        if (done) return Promise.resolve({ value: undefined, done: true });
        return new Promise((resolve) => (wake = resolve));
      },
      return: finish,
      throw: (err?: unknown) => finish().then(() => Promise.reject(err)),
      [Symbol.asyncIterator]() {
        return this;
      },
    };
  }

  /** Number of open subscriptions under a key (for tests). */
  listenerCount(key: string): number {
    return this.listeners.get(key)?.size ?? 0;
  }
}

/** In-memory publish/subscribe of changed collections, per school. */
export class ChangeBus {
  private readonly bySchool = new KeyedPubSub<ChangeEvent>();

  publish(event: ChangeEvent): void {
    if (event.collections.length === 0) return;
    this.bySchool.publish(event.schoolId, event);
  }

  /** An async iterator of the school's change events, ended by `return()`. */
  subscribe(schoolId: string): AsyncIterableIterator<ChangeEvent> {
    return this.bySchool.subscribe(schoolId);
  }

  /** Number of open subscriptions of a school (for tests). */
  listenerCount(schoolId: string): number {
    return this.bySchool.listenerCount(schoolId);
  }
}
