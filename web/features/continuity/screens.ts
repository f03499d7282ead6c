import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Continuity: () => import('./components/Continuity').then((m) => ({ default: m.Continuity })),
    ContinuityIncidentPage: () =>
      import('./components/ContinuityIncidentPage').then((m) => ({ default: m.ContinuityIncidentPage })),
    // A frame piece: the administrator's frame mounts it by name under its top bar.
    ContinuityBanner: () => import('./components/ContinuityBanner').then((m) => ({ default: m.ContinuityBanner })),
  },
  settingsPanels: {
    continuity: () =>
      import('./components/ContinuityChecklistSettings').then((m) => ({ default: m.ContinuityChecklistSettings })),
  },
};
