import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    SickBay: () => import('./components/SickBay').then((m) => ({ default: m.SickBay })),
    GeneralSupport: () => import('./components/GeneralSupport').then((m) => ({ default: m.GeneralSupport })),
  },
};
