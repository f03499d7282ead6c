import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    NewStudent: () => import('./components/NewStudent').then((m) => ({ default: m.NewStudent })),
    EditStudent: () => import('./components/EditStudent').then((m) => ({ default: m.EditStudent })),
    Teachers: () => import('./components/Teachers').then((m) => ({ default: m.Teachers })),
    NonTeachingStaffList: () =>
      import('./components/NonTeachingStaffList').then((m) => ({ default: m.NonTeachingStaffList })),
  },
};
