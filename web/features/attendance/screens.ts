import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    TeacherClassCheckIn: () =>
      import('./components/TeacherClassCheckIn').then((m) => ({ default: m.TeacherClassCheckIn })),
    ClassroomKiosk: () => import('./components/ClassroomKiosk').then((m) => ({ default: m.ClassroomKiosk })),
    AttendanceSettingsSetup: () =>
      import('./components/AttendanceSettingsSetup').then((m) => ({ default: m.AttendanceSettingsSetup })),
  },
  settingsPanels: {
    teacherAttendance: () =>
      import('./components/TeacherAttendanceSettings').then((m) => ({ default: m.TeacherAttendanceSettings })),
    schoolLocation: () =>
      import('./components/SchoolLocationPicker').then((m) => ({ default: m.SchoolLocationPicker })),
  },
};
