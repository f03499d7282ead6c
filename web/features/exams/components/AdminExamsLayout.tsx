import { mdiChartBar, mdiClipboardTextOutline, mdiMonitorEye } from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

/** The administrator's assessment manager: the list, the live monitor and the analytics. */
export function AdminExamsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Assessment Manager"
      navs={[
        {
          name: 'Assessments',
          path: mdiClipboardTextOutline,
          onClick: () => navigate(adminLinks.exams()),
          isActive: (pathname) =>
            pathname.includes('/exams') && !pathname.includes('monitor') && !pathname.includes('analytics'),
        },
        {
          name: 'Exam Monitor',
          path: mdiMonitorEye,
          onClick: () => navigate(adminLinks.examMonitor()),
          isActive: (pathname) => pathname.includes('monitor'),
        },
        {
          name: 'Analytics',
          path: mdiChartBar,
          onClick: () => navigate(adminLinks.examAnalytics()),
          isActive: (pathname) => pathname.includes('analytics'),
        },
      ]}
    />
  );
}
