import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  settingsPanels: {
    feeTypes: () => import('./components/FeeTypesSettings').then((m) => ({ default: m.FeeTypesSettings })),
  },
};
