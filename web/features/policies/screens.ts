import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    PoliciesLayout: () => import('./components/PoliciesLayout').then((m) => ({ default: m.PoliciesLayout })),
    PolicyManager: () => import('./components/PolicyManager').then((m) => ({ default: m.PolicyManager })),
    PolicyCategoriesManager: () =>
      import('./components/PolicyCategoriesManager').then((m) => ({ default: m.PolicyCategoriesManager })),
  },
};
