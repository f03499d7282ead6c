import { mdiAccountGroup, mdiAccountMultipleCheck, mdiCalendarCheck, mdiCardAccountDetails, mdiSchool } from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { SplitScreen, type SectionTab } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

const PAGES = ['attendance', 'alumni', 'parents', 'id-cards'] as const;

/** The administrator's student section: its side navigation, hidden while one student is open. */
export function AdminStudentsLayout() {
  const navigate = useNavigate();
  const { id } = useParams();
  const tabs: SectionTab[] = [
    {
      name: 'All',
      path: mdiAccountGroup,
      isActive: (pathname) => !PAGES.some((page) => pathname.includes(page)),
      onClick: () => navigate(adminLinks.students()),
    },
    ...(
      [
        ['Attendance', 'attendance', mdiCalendarCheck, adminLinks.studentAttendance],
        ['Alumni', 'alumni', mdiSchool, adminLinks.alumni],
        ['Parents', 'parents', mdiAccountMultipleCheck, adminLinks.parents],
        ['ID Cards', 'id-cards', mdiCardAccountDetails, adminLinks.studentIdCards],
      ] as const
    ).map(([name, page, icon, link]) => ({
      name,
      path: icon,
      isActive: (pathname: string) => pathname.includes(page),
      onClick: () => navigate(link()),
    })),
  ];
  return <SplitScreen header="Student Management" navs={tabs} showSideBar={!id} />;
}
