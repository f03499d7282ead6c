import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  settingsPanels: {
    messaging: () => import('./components/MessagingSettings').then((m) => ({ default: m.MessagingSettings })),
  },
};
