import { EventEmitter } from 'node:events';
import type { Socket } from 'socket.io-client';

/** A socket stand-in for hook tests: records emits, and lets the test fire socket and manager events. */
export function fakeSocket() {
  const events = new EventEmitter();
  const manager = new EventEmitter();
  const emitted: Array<[string, unknown]> = [];
  const socket = {
    connected: false,
    io: manager,
    on: (name: string, fn: (...a: unknown[]) => void) => events.on(name, fn),
    off: (name: string, fn: (...a: unknown[]) => void) => events.off(name, fn),
    emit: (name: string, payload: unknown) => emitted.push([name, payload]),
  };
  return { socket: socket as unknown as Socket, events, manager, emitted };
}
