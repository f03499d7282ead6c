/**
 * The shell's folders and path helpers. The application data folder holds
 * the database files, "backups/" and the speech model.
 */
import { invoke } from './index';

export type BaseDirectory = 'AppData' | 'AppLocalData' | 'AppCache' | 'Home' | 'Temp' | 'Download' | 'Document';

/** Absolute path of a base folder, optionally joined with a relative path. */
export function resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
  return invoke<string>('plugin:path|resolve_directory', { directory, ...(path ? { path } : {}) });
}

/** The application data folder. */
export function appDataDir(): Promise<string> {
  return resolveDirectory('AppData');
}

/** Joins path segments the way the shell's file system does. */
export function join(...paths: string[]): Promise<string> {
  return invoke<string>('plugin:path|join', { paths });
}
