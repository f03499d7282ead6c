/**
 * A local copy of a server value that survives live refreshes: what the user has not changed follows
 * the server; unsaved edits stay.
 */
export interface KeptEdits<T> {
  /** What the screen shows and edits. */
  local: T;
  /** The value built from the last server answer seen. */
  server: T;
}

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/**
 * The state after a new server answer: a local value without edits takes the new value at once; a
 * local value with edits is kept. Either way the new server value is remembered.
 */
export function mergeServerValue<T>(state: KeptEdits<T>, incoming: T): KeptEdits<T> {
  if (same(state.server, incoming)) return state;
  return { local: same(state.local, state.server) ? incoming : state.local, server: incoming };
}

/**
 * The state once `sent` has been saved: unless it was edited again meanwhile, the screen follows the
 * server once more. The server may keep what was typed in another form (a time typed 12.50 comes
 * back as 12.5), which would otherwise look like an unsaved edit and hold off every later refresh.
 */
export function afterSave<T>(state: KeptEdits<T>, sent: T): KeptEdits<T> {
  return same(state.local, sent) ? { ...state, local: state.server } : state;
}

/** Whether the local value differs from the latest server value. */
export const hasEdits = <T>(state: KeptEdits<T>) => !same(state.local, state.server);
