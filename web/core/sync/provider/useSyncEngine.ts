import { useContext } from 'react';
import type { SyncEngine } from '../engine/SyncEngine';
import { SyncEngineContext } from './SyncEngineContext';

/** The engine of the enclosing provider; screens reach the sync only through it. */
export function useSyncEngine(): SyncEngine {
  const engine = useContext(SyncEngineContext);
  if (!engine) {
    throw new Error('useSyncEngine() must be used inside <SyncEngineProvider>. Wrap your root route element with it.');
  }
  return engine;
}
