import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminExamsLayout: () => import('./components/AdminExamsLayout').then((m) => ({ default: m.AdminExamsLayout })),
    Exams: () => import('./components/Exams').then((m) => ({ default: m.Exams })),
  },
};
