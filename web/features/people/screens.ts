import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AdminStudentsLayout: () =>
      import('./components/AdminStudentsLayout').then((m) => ({ default: m.AdminStudentsLayout })),
    Students: () => import('./components/Students').then((m) => ({ default: m.Students })),
    AdminAlumni: () => import('./components/AdminAlumni').then((m) => ({ default: m.AdminAlumni })),
    ClassStudents: () => import('./components/ClassStudents').then((m) => ({ default: m.ClassStudents })),
    AdminStudentLayout: () =>
      import('./components/AdminStudentLayout').then((m) => ({ default: m.AdminStudentLayout })),
    TeacherStudentLayout: () =>
      import('./components/TeacherStudentLayout').then((m) => ({ default: m.TeacherStudentLayout })),
    TeacherStudentOverview: () =>
      import('./components/TeacherStudentOverview').then((m) => ({ default: m.TeacherStudentOverview })),
    Student: () => import('./components/Student').then((m) => ({ default: m.Student })),
    NewStudent: () => import('./components/NewStudent').then((m) => ({ default: m.NewStudent })),
    EditStudent: () => import('./components/EditStudent').then((m) => ({ default: m.EditStudent })),
    Teachers: () => import('./components/Teachers').then((m) => ({ default: m.Teachers })),
    AdminNewTeacher: () => import('./components/AdminNewTeacher').then((m) => ({ default: m.AdminNewTeacher })),
    AdminEditTeacher: () => import('./components/AdminEditTeacher').then((m) => ({ default: m.AdminEditTeacher })),
    NonTeachingStaffList: () =>
      import('./components/NonTeachingStaffList').then((m) => ({ default: m.NonTeachingStaffList })),
    StaffPendingApprovals: () =>
      import('./components/StaffPendingApprovals').then((m) => ({ default: m.StaffPendingApprovals })),
    AdminTeacherDetail: () =>
      import('./components/AdminTeacherDetail').then((m) => ({ default: m.AdminTeacherDetail })),
    AdminNewNonTeachingStaff: () =>
      import('./components/AdminNewNonTeachingStaff').then((m) => ({ default: m.AdminNewNonTeachingStaff })),
    AdminEditNonTeachingStaff: () =>
      import('./components/AdminEditNonTeachingStaff').then((m) => ({ default: m.AdminEditNonTeachingStaff })),
    AdminNonTeachingStaffDetail: () =>
      import('./components/AdminNonTeachingStaffDetail').then((m) => ({ default: m.AdminNonTeachingStaffDetail })),
    AdminStaffLayout: () => import('./components/AdminStaffLayout').then((m) => ({ default: m.AdminStaffLayout })),
    AdminParents: () => import('./components/AdminParents').then((m) => ({ default: m.AdminParents })),
    StaffAdminStudents: () =>
      import('./components/StaffAdminStudents').then((m) => ({ default: m.StaffAdminStudents })),
  },
};
