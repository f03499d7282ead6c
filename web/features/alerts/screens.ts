import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AlertCentre: () => import('./components/AlertCentre').then((m) => ({ default: m.AlertCentre })),
  },
  settingsPanels: {
    schoolAlerts: () => import('./components/AlertSettings').then((m) => ({ default: m.AlertSettings })),
  },
};
