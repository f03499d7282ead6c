import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminMain: () => import('./components/AdminMain').then((m) => ({ default: m.AdminMain })),
    TeacherDashboard: () => import('./components/TeacherDashboard').then((m) => ({ default: m.TeacherDashboard })),
    NonTeachingStaffDashboard: () =>
      import('./components/NonTeachingStaffDashboard').then((m) => ({ default: m.NonTeachingStaffDashboard })),
  },
};
