import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Analytics: () => import('./components/Analytics').then((m) => ({ default: m.Analytics })),
    MyAnalytics: () => import('./components/MyAnalytics').then((m) => ({ default: m.MyAnalytics })),
  },
};
