import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // The help centres.
    Help: () => import('./Help'),
    TeacherHelp: () => import('./TeacherHelp'),
    StaffHelp: () => import('./StaffHelp'),
  },
};
