import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminTimetables: () => import('./components/AdminTimetables').then((m) => ({ default: m.AdminTimetables })),
    ClassTimetableBuilder: () =>
      import('./components/ClassTimetableBuilder').then((m) => ({ default: m.ClassTimetableBuilder })),
    TeacherAvailabilityPage: () =>
      import('./components/TeacherAvailabilityPage').then((m) => ({ default: m.TeacherAvailabilityPage })),
    SharedFacilities: () => import('./components/SharedFacilities').then((m) => ({ default: m.SharedFacilities })),
    TeacherScheduleLayout: () =>
      import('./components/TeacherScheduleLayout').then((m) => ({ default: m.TeacherScheduleLayout })),
    TeacherSchedule: () => import('./components/TeacherSchedule').then((m) => ({ default: m.TeacherSchedule })),
    AdminWorkloadDashboard: () =>
      import('./components/AdminWorkloadDashboard').then((m) => ({ default: m.AdminWorkloadDashboard })),
    TimetableValidation: () =>
      import('./components/TimetableValidation').then((m) => ({ default: m.TimetableValidation })),
    TimetableConflicts: () =>
      import('./components/TimetableConflicts').then((m) => ({ default: m.TimetableConflicts })),
  },
};
