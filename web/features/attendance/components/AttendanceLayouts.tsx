import { mdiCalendarCheck } from '@mdi/js';
import { SectionFrame } from '@/features/structure';

/** The section's own page: the path ends in /attendance, with or without a trailing slash. */
const onIndex = (pathname: string) => /\/attendance\/?$/.test(pathname);

/** The administrator's attendance section. */
export function AdminAttendanceLayout() {
  return (
    <SectionFrame
      header="Attendance"
      tabs={[
        { name: 'Staff Attendance', path: mdiCalendarCheck, pathname: 'staff', to: 'staff' },
        { name: 'Staff Movement Log', path: mdiCalendarCheck, pathname: 'movement-log', to: 'movement-log' },
        { name: 'Student Attendance', path: mdiCalendarCheck, pathname: 'students', to: 'students' },
        { name: 'Attendance Reports', path: mdiCalendarCheck, pathname: 'reports', to: 'reports' },
        {
          name: 'Class Period Attendance',
          path: mdiCalendarCheck,
          pathname: 'class-attendance',
          to: 'class-attendance',
        },
      ]}
    />
  );
}

function StaffAttendanceLayout({ header }: { header: string }) {
  return (
    <SectionFrame
      header={header}
      tabs={[
        { name: 'Attendance', path: mdiCalendarCheck, isActive: onIndex, to: '.' },
        { name: 'Movement Log', path: mdiCalendarCheck, pathname: 'movement-log', to: 'movement-log' },
      ]}
    />
  );
}

/** The teacher's attendance section. */
export function TeacherAttendanceLayout() {
  return <StaffAttendanceLayout header="Attendance Manger" />;
}

/** The non-teaching staff's attendance section. */
export function NonTeachingStaffAttendanceLayout() {
  return <StaffAttendanceLayout header="Attendance Manager" />;
}
