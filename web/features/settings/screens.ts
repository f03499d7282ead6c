import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // Settings of the three roles.
    Settings: () => import('./Settings'),
    TeacherSettings: () => import('./teacher/TeacherSettings'),
    NonTeachingStaffSettings: () => import('./teacher/NonTeachingStaffSettings'),
  },
};
