import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AwardsLayout: () => import('./components/AwardsLayout').then((m) => ({ default: m.AwardsLayout })),
    AwardsManager: () => import('./components/AwardsManager').then((m) => ({ default: m.AwardsManager })),
  },
};
