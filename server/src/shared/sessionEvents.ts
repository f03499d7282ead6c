/**
 * Announces that sessions ended, so the live transports (socket.io rooms, graphql-ws
 * subscriptions) can drop the connections whose token no longer proves anything.
 */
export class SessionEvents {
  private readonly listeners = new Set<(userIds: readonly string[]) => void>();

  /** Registers a listener; answers the function that removes it. */
  onEnded(listener: (userIds: readonly string[]) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  ended(userIds: readonly string[]): void {
    if (userIds.length === 0) return;
    for (const listener of [...this.listeners]) listener(userIds);
  }
}
