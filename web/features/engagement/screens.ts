import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    EngagementLayout: () => import('./components/EngagementLayout').then((m) => ({ default: m.EngagementLayout })),
    EngagementOverview: () =>
      import('./components/EngagementOverview').then((m) => ({ default: m.EngagementOverview })),
    EngagementHouses: () => import('./components/EngagementHouses').then((m) => ({ default: m.EngagementHouses })),
    EngagementChallenges: () =>
      import('./components/EngagementChallenges').then((m) => ({ default: m.EngagementChallenges })),
    EngagementXpEvents: () =>
      import('./components/EngagementXpEvents').then((m) => ({ default: m.EngagementXpEvents })),
    EngagementBadges: () => import('./components/EngagementBadges').then((m) => ({ default: m.EngagementBadges })),
    EngagementPrizes: () => import('./components/EngagementPrizes').then((m) => ({ default: m.EngagementPrizes })),
    EngagementFacts: () => import('./components/EngagementFacts').then((m) => ({ default: m.EngagementFacts })),
  },
  settingsPanels: {
    gamification: () => import('./components/GamificationSettings').then((m) => ({ default: m.GamificationSettings })),
  },
};
