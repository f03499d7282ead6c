import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminClassesLayout: () =>
      import('./components/AdminClassesLayout').then((m) => ({ default: m.AdminClassesLayout })),
    AdminSessionsLayout: () =>
      import('./components/AdminSessionsLayout').then((m) => ({ default: m.AdminSessionsLayout })),
    AdminSubjectsLayout: () =>
      import('./components/AdminSubjectsLayout').then((m) => ({ default: m.AdminSubjectsLayout })),
    AdminTimetablesLayout: () =>
      import('./components/AdminTimetablesLayout').then((m) => ({ default: m.AdminTimetablesLayout })),
    AdminSessions: () => import('./components/AdminSessions').then((m) => ({ default: m.AdminSessions })),
    SessionSetupStep: () => import('./components/SessionSetupStep').then((m) => ({ default: m.SessionSetupStep })),
  },
  settingsPanels: {
    gradeLevels: () => import('./components/GradeLevelsSettings').then((m) => ({ default: m.GradeLevelsSettings })),
  },
};
