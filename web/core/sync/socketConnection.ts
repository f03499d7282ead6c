/** A socket.io connection with the page's options, and how the interface sees its state. */
import { io, type ManagerOptions, type Socket, type SocketOptions } from 'socket.io-client';

export type SocketStatus = 'connected' | 'disconnected' | 'error' | 'reconnecting' | 'failed';

export const SOCKET_OPTIONS = {
  path: '/socket-io',
  withCredentials: true,
  reconnection: true,
  reconnectionAttempts: 5,
} as const satisfies Partial<ManagerOptions & SocketOptions>;

/** Opens a socket with the page's options; tests may shorten the reconnection delays. */
export function createSocket(url: string, overrides: Partial<ManagerOptions & SocketOptions> = {}): Socket {
  return io(url, { ...SOCKET_OPTIONS, ...overrides });
}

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
