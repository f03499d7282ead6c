import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    EngagementLayout: () => import('./components/EngagementLayout').then((m) => ({ default: m.EngagementLayout })),
    EngagementOverview: () =>
      import('./components/EngagementOverview').then((m) => ({ default: m.EngagementOverview })),
    EngagementHouses: () => import('./components/EngagementHouses').then((m) => ({ default: m.EngagementHouses })),
  },
  settingsPanels: {
    gamification: () => import('./components/GamificationSettings').then((m) => ({ default: m.GamificationSettings })),
  },
};
