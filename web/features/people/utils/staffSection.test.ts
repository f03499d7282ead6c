import { describe, expect, it } from 'vitest';
import { isNavActive } from '../components/TabsScreen';
import { initialTabIndex } from './studentProfile';
import { STAFF_SECTION_TABS } from './staffSection';

const ID = '0123456789abcdef01234567';

describe('staff section frame', () => {
  it.each([
    // The bare section path shows the teachers list without marking an entry.
    ['', 'Teachers', null],
    ['teachers', 'Teachers', 'Teachers'],
    ['teachers/pending', 'Teachers', 'Pending Approvals'],
    ['teachers/period-attendance', 'Teachers', 'Class Period Attendance'],
    ['teachers/attendance', 'Teachers', 'Attendance'],
    ['teachers/workloads', 'Teachers', 'Workloads'],
    ['teachers/new', 'Teachers', 'Teachers'],
    ['teachers/availability', 'Teachers', 'Teacher Availability'],
    ['teachers/availability-conflicts', 'Teachers', 'Availablity Conflicts'],
    [`teachers/edit/${ID}`, 'Teachers', 'Teachers'],
    [`teachers/${ID}`, 'Teachers', 'Teachers'],
    ['non-teaching-staff', 'Non-Teaching Staff', 'Non-Teaching Staff'],
    ['non-teaching-staff/pending', 'Non-Teaching Staff', 'Pending Approvals'],
    ['non-teaching-staff/attendance', 'Non-Teaching Staff', 'Attendance'],
    ['non-teaching-staff/new', 'Non-Teaching Staff', 'Non-Teaching Staff'],
    [`non-teaching-staff/edit/${ID}`, 'Non-Teaching Staff', 'Non-Teaching Staff'],
    [`non-teaching-staff/${ID}`, 'Non-Teaching Staff', 'Non-Teaching Staff'],
    ['duties', 'Duties', null],
    ['accountability', 'Accountability', null],
    ['id-cards', 'ID Cards', null],
  ])('admin/staff/%s selects %s and marks %s', (path, tabName, navName) => {
    const pathname = `/admin/staff/${path}`;
    const tab = STAFF_SECTION_TABS[initialTabIndex(STAFF_SECTION_TABS, pathname)];
    expect(tab.name).toBe(tabName);
    const marked = tab.navs.filter((nav) => isNavActive(nav, pathname)).map((nav) => nav.name);
    expect(marked).toEqual(navName ? [navName] : []);
  });
});
