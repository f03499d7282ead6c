import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    EventsLayout: () => import('./components/EventsLayout').then((m) => ({ default: m.EventsLayout })),
    Event: () => import('./components/Event').then((m) => ({ default: m.Event })),
    AnnouncementsLayout: () =>
      import('./components/AnnouncementsLayout').then((m) => ({ default: m.AnnouncementsLayout })),
    AnnouncementsManager: () =>
      import('./components/AnnouncementsManager').then((m) => ({ default: m.AnnouncementsManager })),
  },
};
