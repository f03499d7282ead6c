import { useCallback, useState } from 'react';
import { afterSave, hasEdits, mergeServerValue, type KeptEdits } from '../utils/keepEdits';

/**
 * The screen's copy of `serverValue`, kept through live refreshes: a new server value replaces it
 * only while it has no unsaved edits. Answers the value, a setter, whether it changed, undo, and
 * `saved`, called with what a successful save sent.
 */
export function useKeptEdits<T>(serverValue: T) {
  const [state, setState] = useState<KeptEdits<T>>({ local: serverValue, server: serverValue });
  // Merging during render (not in an effect) means the first paint after a refresh already shows it.
  const merged = mergeServerValue(state, serverValue);
  if (merged !== state) setState(merged);
  const setLocal = useCallback((update: (local: T) => T) => setState((s) => ({ ...s, local: update(s.local) })), []);
  const undo = useCallback(() => setState((s) => ({ ...s, local: s.server })), []);
  const saved = useCallback((sent: T) => setState((s) => afterSave(s, sent)), []);
  return { value: merged.local, setValue: setLocal, changed: hasEdits(merged), undo, saved };
}
