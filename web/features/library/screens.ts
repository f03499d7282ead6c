import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminLibraryCatalog: () =>
      import('./components/AdminLibraryCatalog').then((m) => ({ default: m.AdminLibraryCatalog })),
    AdminLibraryBook: () => import('./components/AdminLibraryBook').then((m) => ({ default: m.AdminLibraryBook })),
    StaffLibrary: () => import('./components/StaffLibrary').then((m) => ({ default: m.StaffLibrary })),
  },
};
