import { describe, expect, it } from 'vitest';
import { isNavActive } from '../components/TabsScreen';
import { initialTabIndex } from './studentProfile';
import { STAFF_SECTION_TABS } from './staffSection';
import { STAFF_SECTION_ROUTES } from './staffSectionRoutes.fixture';

describe('staff section frame', () => {
  it.each(STAFF_SECTION_ROUTES)('admin/staff/%s selects %s and marks %s', (path, tabName, navName) => {
    const pathname = `/admin/staff/${path}`;
    const tab = STAFF_SECTION_TABS[initialTabIndex(STAFF_SECTION_TABS, pathname)];
    expect(tab.name).toBe(tabName);
    const marked = tab.navs.filter((nav) => isNavActive(nav, pathname)).map((nav) => nav.name);
    expect(marked).toEqual(navName ? [navName] : []);
  });
});
