import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    SportsMeets: () => import('./components/SportsMeets').then((m) => ({ default: m.SportsMeets })),
    SportsMeetProvider: () =>
      import('./components/SportsMeetProvider').then((m) => ({ default: m.SportsMeetProvider })),
    SportsMeetLayout: () => import('./components/SportsMeetLayout').then((m) => ({ default: m.SportsMeetLayout })),
    SportsMeetOverview: () =>
      import('./components/SportsMeetOverview').then((m) => ({ default: m.SportsMeetOverview })),
    SportsMeetHouses: () => import('./components/SportsMeetHouses').then((m) => ({ default: m.SportsMeetHouses })),
    SportsMeetOfficials: () =>
      import('./components/SportsMeetOfficials').then((m) => ({ default: m.SportsMeetOfficials })),
    SportsMeetEvents: () => import('./components/SportsMeetEvents').then((m) => ({ default: m.SportsMeetEvents })),
    SportsMeetAthletes: () =>
      import('./components/SportsMeetAthletes').then((m) => ({ default: m.SportsMeetAthletes })),
    SportsMeetHeats: () => import('./components/SportsMeetHeats').then((m) => ({ default: m.SportsMeetHeats })),
    SportsMeetResults: () => import('./components/SportsMeetResults').then((m) => ({ default: m.SportsMeetResults })),
    SportsMeetScoreboard: () =>
      import('./components/SportsMeetScoreboard').then((m) => ({ default: m.SportsMeetScoreboard })),
    SportsBigScreen: () => import('./components/SportsBigScreen').then((m) => ({ default: m.SportsBigScreen })),
    SportsMeetAwards: () => import('./components/SportsMeetAwards').then((m) => ({ default: m.SportsMeetAwards })),
  },
};
