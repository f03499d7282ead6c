import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    ControlRoom: () => import('./components/ControlRoom').then((m) => ({ default: m.ControlRoom })),
  },
  settingsPanels: {
    controlRoom: () =>
      import('./components/ControlRoomSettingsPanel').then((m) => ({ default: m.ControlRoomSettingsPanel })),
  },
};
