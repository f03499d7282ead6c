import { createContext, useContext } from 'react';
import type { ServerRecord } from '@/core/app/store/records';

export interface SectionSave {
  /** The mutation and its input; `rootField` names the answer's record. */
  mutation: import('graphql').DocumentNode;
  input: Record<string, unknown>;
  rootField: string;
  /**
   * The record stored when offline; none refuses the save offline. Its keys are
   * the record's own camel-case fields: the local table takes either spelling,
   * but the queued change is sent to the server as written.
   */
  localRecord?: Record<string, unknown> | null;
  successMessage: string;
}

export interface SettingsPageContext {
  school: ServerRecord;
  isOnline: boolean;
  /** The common save path of the school's sections: true when saved (online or queued). */
  saveSection: (request: SectionSave) => Promise<boolean>;
  /** Runs a server operation under the page's loading toast. */
  track: <T>(run: () => Promise<T>) => Promise<T>;
}

export const SettingsContext = createContext<SettingsPageContext | null>(null);

export function useSettingsPage(): SettingsPageContext {
  const ctx = useContext(SettingsContext);
  if (!ctx) throw new Error('useSettingsPage must be used inside a settings page');
  return ctx;
}
