import {
  mdiAccountClock,
  mdiAccountGroup,
  mdiAccountHardHat,
  mdiAccountMultiple,
  mdiCalendarAlert,
  mdiCalendarCheck,
  mdiCalendarClock,
  mdiCardAccountDetails,
  mdiChartBar,
  mdiClipboardCheck,
  mdiClipboardList,
  mdiScaleBalance,
} from '@mdi/js';
import { useNavigate } from 'react-router-dom';
import { STAFF_SECTION_TABS } from '../utils/staffSection';
import { TabsScreen, type ScreenTab } from './TabsScreen';

const TAB_ICONS: Record<string, string> = {
  teachers: mdiAccountGroup,
  'non-teaching-staff': mdiAccountHardHat,
  duties: mdiClipboardList,
  accountability: mdiScaleBalance,
  'id-cards': mdiCardAccountDetails,
};

const NAV_ICONS: Record<string, string> = {
  teachers: mdiAccountMultiple,
  'teachers/pending': mdiAccountClock,
  'teachers/availability': mdiCalendarClock,
  'teachers/availability-conflicts': mdiCalendarAlert,
  'teachers/attendance': mdiCalendarCheck,
  'teachers/period-attendance': mdiClipboardCheck,
  'teachers/workloads': mdiChartBar,
  'non-teaching-staff': mdiAccountMultiple,
  'non-teaching-staff/pending': mdiAccountClock,
  'non-teaching-staff/attendance': mdiCalendarCheck,
};

/**
 * The administrator's staff section: top tabs for teachers, non-teaching staff, duties,
 * accountability and ID cards, each with its side entries. Targets are relative to this frame's
 * route, so the section can be mounted wherever the route table puts it.
 */
export function AdminStaffLayout() {
  const navigate = useNavigate();
  const tabs: ScreenTab[] = STAFF_SECTION_TABS.map((tab) => ({
    name: tab.name,
    tab: tab.tab,
    path: TAB_ICONS[tab.tab],
    onClick: () => navigate(tab.tab),
    navs: tab.navs.map((nav) => ({
      name: nav.name,
      path: NAV_ICONS[nav.target],
      pathname: nav.pathname,
      disableIn: nav.disableIn,
      onClick: () => navigate(nav.target),
    })),
  }));
  return <TabsScreen header="Staff Management" tabs={tabs} />;
}
