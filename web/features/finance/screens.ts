import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Finance: () => import('./components/Finance').then((m) => ({ default: m.Finance })),
    StaffFees: () => import('./components/StaffFees').then((m) => ({ default: m.StaffFees })),
    StudentFeesPage: () => import('./components/StudentFeesPage').then((m) => ({ default: m.StudentFeesPage })),
    ScholarshipsManager: () =>
      import('./components/ScholarshipsManager').then((m) => ({ default: m.ScholarshipsManager })),
  },
  settingsPanels: {
    feeTypes: () => import('./components/FeeTypesSettings').then((m) => ({ default: m.FeeTypesSettings })),
    financePayments: () =>
      import('./components/FinancePaymentsSettings').then((m) => ({ default: m.FinancePaymentsSettings })),
  },
};
