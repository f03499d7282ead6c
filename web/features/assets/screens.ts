import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminAssets: () => import('./components/AdminAssets').then((m) => ({ default: m.AdminAssets })),
    FacilitiesManager: () => import('./components/FacilitiesManager').then((m) => ({ default: m.FacilitiesManager })),
    AdminNewFacility: () => import('./components/AdminNewFacility').then((m) => ({ default: m.AdminNewFacility })),
    AdminEditFacility: () => import('./components/AdminEditFacility').then((m) => ({ default: m.AdminEditFacility })),
    AdminFacilityDetail: () =>
      import('./components/AdminFacilityDetail').then((m) => ({ default: m.AdminFacilityDetail })),
    EquipmentManager: () => import('./components/EquipmentManager').then((m) => ({ default: m.EquipmentManager })),
    AdminNewEquipment: () => import('./components/AdminNewEquipment').then((m) => ({ default: m.AdminNewEquipment })),
    AdminEditEquipment: () =>
      import('./components/AdminEditEquipment').then((m) => ({ default: m.AdminEditEquipment })),
    AdminEquipmentDetail: () =>
      import('./components/AdminEquipmentDetail').then((m) => ({ default: m.AdminEquipmentDetail })),
    AdminMaintenanceLogs: () =>
      import('./components/AdminMaintenanceLogs').then((m) => ({ default: m.AdminMaintenanceLogs })),
    StaffEquipment: () => import('./components/StaffEquipment').then((m) => ({ default: m.StaffEquipment })),
  },
};
