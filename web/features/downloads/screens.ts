import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // The download list sits beside the router on every page but the stand-alone test pages.
    DownloadCenter: () => import('./components/DownloadCenter').then((m) => ({ default: m.DownloadCenter })),
  },
};
