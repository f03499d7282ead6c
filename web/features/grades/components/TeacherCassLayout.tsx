import { mdiTableEdit } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { teacherLinks } from '@/core/app/routes/roleLinks';

/** The teacher's CASS section: one tab, the entry sheet. */
export function TeacherCassLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="CASS Manager"
      navs={[{ name: 'CASS', path: mdiTableEdit, pathname: 'cass', onClick: () => navigate(teacherLinks.cass()) }]}
    />
  );
}
