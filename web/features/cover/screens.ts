import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // A frame piece: the staff register and the continuity screens mount it by name.
    CoverPlanDialog: () => import('./components/CoverPlanDialog').then((m) => ({ default: m.CoverPlanDialog })),
  },
};
