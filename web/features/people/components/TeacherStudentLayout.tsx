import { mdiAccountDetails, mdiArrowLeft, mdiCalendarCheck, mdiChartLine, mdiFileDocument } from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { refId } from '../utils/studentRecords';
import { reportNavs } from './AdminStudentLayout';
import { TabsScreen, type ScreenTab, type TabNav } from './TabsScreen';

/** The teacher's frame of one student of their class, with a way back to the class. */
export function TeacherStudentLayout() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const teacher = useAppSelector((state) => state.teacher.teacher as Record<string, unknown> | null);
  const sectionId = refId(teacher?.classSectionId) || refId(teacher?.classSection);
  const { items } = useLoadFromDB<{ firstName?: string | null; lastName?: string | null }>({
    store: 'students',
    id,
    enabled: !!id,
  });
  const go = (...segments: string[]) => navigate(teacherLinks.student(id, ...segments));
  const back: TabNav = {
    name: 'Back to class',
    path: mdiArrowLeft,
    onClick: () => navigate(sectionId ? teacherLinks.classStudents(sectionId) : teacherLinks.home()),
  };
  const student = items[0];
  const header = student ? titleCase(`${student.firstName ?? ''} ${student.lastName ?? ''}`.trim()) : 'Student';
  const tabs: ScreenTab[] = [
    { name: 'Details', path: mdiAccountDetails, onClick: () => go(), navs: [back] },
    { name: 'Progress', path: mdiChartLine, tab: 'progress', onClick: () => go('progress'), navs: [back] },
    { name: 'Attendance', path: mdiCalendarCheck, tab: 'attendance', onClick: () => go('attendance'), navs: [back] },
    {
      name: 'Reports',
      path: mdiFileDocument,
      tab: 'reports',
      onClick: () => go('reports', 'weekly'),
      navs: [...reportNavs(go), back],
    },
  ];
  return <TabsScreen tabs={tabs} header={header || 'Student'} />;
}
