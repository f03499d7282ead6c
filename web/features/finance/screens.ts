import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Finance: () => import('./components/Finance').then((m) => ({ default: m.Finance })),
    StaffFees: () => import('./components/StaffFees').then((m) => ({ default: m.StaffFees })),
    StudentFeesPage: () => import('./components/StudentFeesPage').then((m) => ({ default: m.StudentFeesPage })),
  },
  settingsPanels: {
    feeTypes: () => import('./components/FeeTypesSettings').then((m) => ({ default: m.FeeTypesSettings })),
  },
};
