import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminHostelDashboard: () =>
      import('./components/AdminHostelDashboard').then((m) => ({ default: m.AdminHostelDashboard })),
    AdminHostelWard: () => import('./components/AdminHostelWard').then((m) => ({ default: m.AdminHostelWard })),
    StaffHostel: () => import('./components/StaffHostel').then((m) => ({ default: m.StaffHostel })),
  },
};
