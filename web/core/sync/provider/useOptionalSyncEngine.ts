import { useContext } from 'react';
import type { SyncEngine } from '../engine/SyncEngine';
import { SyncEngineContext } from './SyncEngineContext';

/** The engine, or null outside a role root (the status pill, the Sync Centre, store loading). */
export function useOptionalSyncEngine(): SyncEngine | null {
  return useContext(SyncEngineContext);
}
