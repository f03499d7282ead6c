// The backup panel the settings pages host.
export { BackupRestoreSettings } from './components/BackupRestoreSettings';
