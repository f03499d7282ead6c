import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // The administrator's and teacher's frames run the backup timers once their record has loaded.
    ScheduledBackup: () => import('./components/ScheduledBackup').then((m) => ({ default: m.ScheduledBackup })),
  },
  settingsPanels: {
    backupRestore: () =>
      import('./components/BackupRestoreSettings').then((m) => ({ default: m.BackupRestoreSettings })),
  },
};
