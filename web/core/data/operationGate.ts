/**
 * Keeps ordinary calls out while key rotation runs in its transaction: the
 * rotation waits for the calls in flight, and new calls wait for it.
 */
export class OperationGate {
  private active = 0;
  private exclusiveRun: Promise<void> | null = null;
  private drained: (() => void) | null = null;

  async shared<T>(work: () => Promise<T>): Promise<T> {
    while (this.exclusiveRun) await this.exclusiveRun;
    this.active++;
    try {
      return await work();
    } finally {
      this.active--;
      if (this.active === 0 && this.drained) this.drained();
    }
  }

  async exclusive<T>(work: () => Promise<T>): Promise<T> {
    while (this.exclusiveRun) await this.exclusiveRun;
    let release!: () => void;
    this.exclusiveRun = new Promise<void>((resolve) => (release = resolve));
    try {
      if (this.active > 0) await new Promise<void>((resolve) => (this.drained = resolve));
      this.drained = null;
      return await work();
    } finally {
      this.exclusiveRun = null;
      release();
    }
  }
}
