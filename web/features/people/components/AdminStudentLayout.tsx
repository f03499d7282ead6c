import {
  mdiAccountDetails,
  mdiBookOpenPageVariant,
  mdiCalendarCheck,
  mdiCash,
  mdiChartLine,
  mdiClipboardText,
  mdiFileDocument,
} from '@mdi/js';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { TabsScreen, type ScreenTab, type TabNav } from './TabsScreen';

export const REPORT_PAGES: ReadonlyArray<[string, string]> = [
  ['Weekly Reports', 'weekly'],
  ['Mid-term Reports', 'midterm'],
  ['Terminal Reports', 'terminal'],
  ['Disciplinary Records', 'disciplinary'],
];

/** The report tab's side entries, each leading below `base`'s "reports". */
export function reportNavs(go: (...segments: string[]) => void): TabNav[] {
  return REPORT_PAGES.map(([name, page]) => ({
    name,
    path: mdiFileDocument,
    pathname: `reports/${page}`,
    onClick: () => go('reports', page),
  }));
}

/** The administrator's frame of one student: its tabs of details, progress, grades and the rest. */
export function AdminStudentLayout() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const { items } = useLoadFromDB<{ firstName?: string | null }>({ store: 'students', id, enabled: !!id });
  const go = (...segments: string[]) => navigate(adminLinks.student(id, ...segments));
  const tabs: ScreenTab[] = [
    { name: 'Details', path: mdiAccountDetails, onClick: () => go() },
    ...(
      [
        ['Progress', 'progress', mdiChartLine],
        ['Grades', 'grades', mdiClipboardText],
        ['Assignments', 'assignments', mdiBookOpenPageVariant],
        ['Attendance', 'attendance', mdiCalendarCheck],
        ['Fees', 'fees', mdiCash],
      ] as const
    ).map(([name, path, icon]) => ({ name, path: icon, pathname: path, onClick: () => go(path) })),
    {
      name: 'Reports',
      path: mdiFileDocument,
      pathname: 'reports',
      onClick: () => go('reports', 'weekly'),
      navs: reportNavs(go),
    },
  ];
  return <TabsScreen tabs={tabs} header={titleCase(items[0]?.firstName ?? '')} />;
}
