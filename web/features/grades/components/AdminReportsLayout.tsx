import {
  mdiAccountAlertOutline,
  mdiBellAlertOutline,
  mdiBookOpenPageVariantOutline,
  mdiCalendarWeek,
  mdiChartBar,
  mdiCogOutline,
  mdiFileCertificateOutline,
  mdiGavel,
  mdiHeartPulse,
  mdiNotebookOutline,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { SplitScreen } from '@/core/app/frames/SplitScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';

/** The sections of the reports frame: [path segment, label, icon]. */
export const REPORT_TABS: ReadonlyArray<readonly [segment: string, label: string, icon: string]> = [
  ['weekly', 'Weekly Reports', mdiCalendarWeek],
  ['midterm', 'Mid-Term Reports', mdiNotebookOutline],
  ['terminal', 'Terminal Reports', mdiFileCertificateOutline],
  ['disciplinary', 'Disciplinary Records', mdiGavel],
  ['settings', 'Report Settings', mdiCogOutline],
  ['alerts', 'Early-Warning Alerts', mdiBellAlertOutline],
  ['ledger', 'Ledger', mdiBookOpenPageVariantOutline],
  ['risk', 'Students at Risk', mdiAccountAlertOutline],
  ['health', 'School Health Report', mdiHeartPulse],
  ['benchmarking', 'Cross-School Benchmarking', mdiChartBar],
];

/** The administrator's reports section: weekly reports first, then the other reports and the oversight screens. */
export function AdminReportsLayout() {
  const navigate = useNavigate();
  return (
    <SplitScreen
      header="Report Manager"
      navs={REPORT_TABS.map(([segment, name, path]) => ({
        name,
        path,
        pathname: segment,
        onClick: () => navigate(`${adminLinks.reports()}/${segment}`),
      }))}
    />
  );
}
