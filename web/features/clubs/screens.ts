import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    ClubsLayout: () => import('./components/ClubsLayout').then((m) => ({ default: m.ClubsLayout })),
    ClubsManager: () => import('./components/ClubsManager').then((m) => ({ default: m.ClubsManager })),
    ClubMembershipManager: () =>
      import('./components/ClubMembershipManager').then((m) => ({ default: m.ClubMembershipManager })),
  },
};
