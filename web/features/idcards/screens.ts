import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    StudentIdCards: () => import('./components/StudentIdCards').then((m) => ({ default: m.StudentIdCards })),
    StaffIdCards: () => import('./components/StaffIdCards').then((m) => ({ default: m.StaffIdCards })),
  },
  settingsPanels: {
    idCards: () => import('./components/IdCards').then((m) => ({ default: m.IdCards })),
  },
};
