import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminTransportDashboard: () =>
      import('./components/AdminTransportDashboard').then((m) => ({ default: m.AdminTransportDashboard })),
    AdminTransport: () => import('./components/AdminTransport').then((m) => ({ default: m.AdminTransport })),
    AdminTransportForm: () =>
      import('./components/AdminTransportForm').then((m) => ({ default: m.AdminTransportForm })),
    StaffTransport: () => import('./components/StaffTransport').then((m) => ({ default: m.StaffTransport })),
  },
};
