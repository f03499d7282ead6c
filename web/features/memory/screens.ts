import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    SchoolMemory: () => import('./components/SchoolMemory').then((m) => ({ default: m.SchoolMemory })),
  },
};
