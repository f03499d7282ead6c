import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    TeacherClassCheckIn: () =>
      import('./components/TeacherClassCheckIn').then((m) => ({ default: m.TeacherClassCheckIn })),
    ClassroomKiosk: () => import('./components/ClassroomKiosk').then((m) => ({ default: m.ClassroomKiosk })),
    AttendanceSettingsSetup: () =>
      import('./components/AttendanceSettingsSetup').then((m) => ({ default: m.AttendanceSettingsSetup })),
    ClassAttendance: () => import('./components/ClassAttendance').then((m) => ({ default: m.ClassAttendance })),
    AdminStudentAttendance: () =>
      import('./components/AdminStudentAttendance').then((m) => ({ default: m.AdminStudentAttendance })),
    StudentAttendance: () => import('./components/StudentAttendance').then((m) => ({ default: m.StudentAttendance })),
    TeacherStudentAttendance: () =>
      import('./components/TeacherStudentAttendance').then((m) => ({ default: m.TeacherStudentAttendance })),
    AdminAttendanceBoard: () =>
      import('./components/AdminAttendanceBoard').then((m) => ({ default: m.AdminAttendanceBoard })),
    TeacherAttendance: () => import('./components/MyAttendance').then((m) => ({ default: m.TeacherAttendance })),
    NonTeachingStaffAttendance: () =>
      import('./components/MyAttendance').then((m) => ({ default: m.NonTeachingStaffAttendance })),
    AdminStaffAttendance: () =>
      import('./components/AdminStaffAttendance').then((m) => ({ default: m.AdminStaffAttendance })),
    AdminAttendanceLayout: () =>
      import('./components/AttendanceLayouts').then((m) => ({ default: m.AdminAttendanceLayout })),
    TeacherAttendanceLayout: () =>
      import('./components/AttendanceLayouts').then((m) => ({ default: m.TeacherAttendanceLayout })),
    NonTeachingStaffAttendanceLayout: () =>
      import('./components/AttendanceLayouts').then((m) => ({ default: m.NonTeachingStaffAttendanceLayout })),
    TeacherMovementLog: () => import('./components/MovementLog').then((m) => ({ default: m.TeacherMovementLog })),
    NonTeachingStaffMovementLog: () =>
      import('./components/MovementLog').then((m) => ({ default: m.NonTeachingStaffMovementLog })),
    StaffMovementLog: () => import('./components/StaffMovementLog').then((m) => ({ default: m.StaffMovementLog })),
    MovementApprovals: () => import('./components/MovementApprovals').then((m) => ({ default: m.MovementApprovals })),
    AttendanceReports: () => import('./components/AttendanceReports').then((m) => ({ default: m.AttendanceReports })),
    StaffAccountability: () =>
      import('./components/StaffAccountability').then((m) => ({ default: m.StaffAccountability })),
    AdminStaffDuties: () => import('./components/AdminStaffDuties').then((m) => ({ default: m.AdminStaffDuties })),
    TeacherDuties: () => import('./components/StaffDuties').then((m) => ({ default: m.TeacherDuties })),
    NonTeachingStaffDuties: () =>
      import('./components/StaffDuties').then((m) => ({ default: m.NonTeachingStaffDuties })),
  },
  settingsPanels: {
    teacherAttendance: () =>
      import('./components/TeacherAttendanceSettings').then((m) => ({ default: m.TeacherAttendanceSettings })),
    schoolLocation: () =>
      import('./components/SchoolLocationPicker').then((m) => ({ default: m.SchoolLocationPicker })),
  },
};
