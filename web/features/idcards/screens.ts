import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  settingsPanels: {
    idCards: () => import('./components/IdCards').then((m) => ({ default: m.IdCards })),
  },
};
