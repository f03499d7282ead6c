import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    EventCalendar: () => import('./components/EventCalendar').then((m) => ({ default: m.EventCalendar })),
  },
};
