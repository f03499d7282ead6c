import { backupActions, type BackupActions } from '../api/backupActions';

/** The backup actions; they hold no state, so the same functions come back on every render. */
export function useBackup(): BackupActions {
  return backupActions;
}
