/**
 * How the interface sees a socket's state. Only socket.io's types here: the client library itself
 * loads with the page's socket (`socketClient.ts`), not with the script the window starts with.
 */
import type { Socket } from 'socket.io-client';

export type SocketStatus = 'connected' | 'disconnected' | 'error' | 'reconnecting' | 'failed';

/** Follows a socket's events and tells listeners the new status. */
export class SocketStatusTracker {
  private current: SocketStatus;
  private readonly listeners = new Set<(status: SocketStatus) => void>();

  constructor(socket: Socket) {
    this.current = socket.connected ? 'connected' : 'disconnected';
    socket.on('connect', () => this.set('connected'));
    socket.on('disconnect', () => this.set('disconnected'));
    socket.on('connect_error', () => this.set('error'));
    socket.io.on('reconnect', () => this.set('connected'));
    socket.io.on('reconnect_attempt', () => this.set('reconnecting'));
    socket.io.on('reconnect_failed', () => this.set('failed'));
  }

  get status(): SocketStatus {
    return this.current;
  }

  /** Adds a listener; returns the function that removes it. */
  subscribe = (listener: (status: SocketStatus) => void): (() => void) => {
    const entry = (status: SocketStatus) => listener(status);
    this.listeners.add(entry);
    return () => {
      this.listeners.delete(entry);
    };
  };

  private set(status: SocketStatus): void {
    this.current = status;
    for (const listener of [...this.listeners]) listener(status);
  }
}

/**
 * Reconnects a socket whose own attempts are over, when the machine has just
 * come back online. Answers whether it asked for a connection.
 */
export function reconnectOnOnlineEdge(
  socket: Pick<Socket, 'connected' | 'connect'>,
  wasOnline: boolean,
  online: boolean,
): boolean {
  if (wasOnline || !online || socket.connected) return false;
  socket.connect();
  return true;
}
