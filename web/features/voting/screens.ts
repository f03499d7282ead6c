import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    VotingManager: () => import('./components/VotingManager').then((m) => ({ default: m.VotingManager })),
  },
};
