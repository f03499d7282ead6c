import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  settingsPanels: {
    gradeLevels: () => import('./components/GradeLevelsSettings').then((m) => ({ default: m.GradeLevelsSettings })),
  },
};
