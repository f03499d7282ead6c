import { createContext } from 'react';
import type { SyncEngine } from '../engine/SyncEngine';

/** The engine of the enclosing role root. */
export const SyncEngineContext = createContext<SyncEngine | null>(null);
