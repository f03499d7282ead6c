/** A change announcement: the collections of one school that changed. */
export interface ChangeEvent {
  schoolId: string;
  collections: string[];
}

type Listener = (event: ChangeEvent) => void;

/** In-memory publish/subscribe of changed collections, per school. */
export class ChangeBus {
  private readonly listeners = new Map<string, Set<Listener>>();

  publish(event: ChangeEvent): void {
    if (event.collections.length === 0) return;
    for (const listener of this.listeners.get(event.schoolId) ?? []) listener(event);
  }

  /**
   * An async iterator of the school's change events, ended by `return()` (graphql-ws calls it
   * when the client completes or disconnects).
   */
  subscribe(schoolId: string): AsyncIterableIterator<ChangeEvent> {
    const queue: ChangeEvent[] = [];
    let wake: ((r: IteratorResult<ChangeEvent>) => void) | null = null;
    let done = false;
    const set = this.listeners.get(schoolId) ?? new Set<Listener>();
    this.listeners.set(schoolId, set);
    const listener: Listener = (event) => {
      if (wake) {
        const w = wake;
        wake = null;
        w({ value: event, done: false });
      } else queue.push(event);
    };
    set.add(listener);
    const finish = (): Promise<IteratorResult<ChangeEvent>> => {
      done = true;
      set.delete(listener);
      if (set.size === 0) this.listeners.delete(schoolId);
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

  /** Number of open subscriptions of a school (for tests). */
  listenerCount(schoolId: string): number {
    return this.listeners.get(schoolId)?.size ?? 0;
  }
}
