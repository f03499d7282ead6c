// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { AdminStaffLayout } from './AdminStaffLayout';
import { AdminStudentsLayout } from './AdminStudentsLayout';
import { TabsScreen, isNavActive, type ScreenTab } from './TabsScreen';

vi.mock('@/core/data/DB', () => ({
  DB: {
    get: vi.fn(),
    getPage: vi.fn(async () => ({ items: [], total: 0 })),
    baseTablesOf: vi.fn(async () => new Set()),
  },
}));

afterEach(cleanup);

function Where() {
  return <output>{useLocation().pathname}</output>;
}

function open(element: JSX.Element, at: string, path: string) {
  const done = async () => undefined;
  const { store } = createAppStore({ writer: { put: done, bulkPut: done, putTeacher: done } });
  render(
    <Provider store={store}>
      <MemoryRouter initialEntries={[at]}>
        <Routes>
          <Route path={path} element={element}>
            <Route index element={<Where />} />
            {['alumni', 'attendance', 'id-cards', 'new'].map((page) => (
              <Route key={page} path={page} element={<Where />} />
            ))}
            <Route path=":id" element={<Where />} />
            <Route path="*" element={<Where />} />
          </Route>
        </Routes>
      </MemoryRouter>
    </Provider>,
  );
}

const marked = () =>
  screen
    .queryAllByRole('button')
    .filter((b) => b.getAttribute('aria-current') === 'page')
    .map((b) => b.textContent);

describe('the student section frame', () => {
  it.each([
    ['/admin/students', ['All']],
    ['/admin/students/alumni', ['Alumni']],
    ['/admin/students/attendance', ['Attendance']],
    ['/admin/students/id-cards', ['ID Cards']],
    ['/admin/students/new', ['All']],
  ])('at %s marks %j', (at, expected) => {
    open(<AdminStudentsLayout />, at, '/admin/students');
    screen.getByText('Student Management');
    expect(marked()).toEqual(expected);
  });

  it('hides its side bar while one student is open', () => {
    open(<AdminStudentsLayout />, '/admin/students/st-1', '/admin/students');
    expect(screen.queryByText('Student Management')).toBeNull();
  });

  it('leads each entry to its page', () => {
    open(<AdminStudentsLayout />, '/admin/students', '/admin/students');
    fireEvent.click(screen.getByRole('button', { name: 'Alumni' }));
    expect(screen.getByRole('status').textContent).toBe('/admin/students/alumni');
    expect(marked()).toEqual(['Alumni']);
  });
});

describe('TabsScreen', () => {
  const tabs: ScreenTab[] = [
    { name: 'Details' },
    { name: 'Progress', tab: 'progress' },
    {
      name: 'Reports',
      tab: 'reports',
      navs: [
        { name: 'Weekly Reports', pathname: 'reports/weekly' },
        { name: 'Back to class', pathname: 'students', disableIn: ['reports'] },
      ],
    },
  ];

  it("opens on the tab the path names and shows that tab's side entries, marked by the path", () => {
    open(<TabsScreen tabs={tabs} header="Ada" />, '/teacher/students/s1/reports/weekly', '/teacher/students/:sid');
    expect(marked()).toEqual(['Weekly Reports', 'Reports']);
  });

  it('selects a tab on a click and runs its own handler', () => {
    const onClick = vi.fn();
    open(
      <TabsScreen tabs={[...tabs, { name: 'Fees', onClick }]} header="Ada" />,
      '/teacher/students/s1',
      '/teacher/students/:sid',
    );
    expect(marked()).toEqual(['Details']);
    fireEvent.click(screen.getByRole('button', { name: 'Fees' }));
    expect(onClick).toHaveBeenCalledOnce();
    expect(marked()).toEqual(['Fees']);
  });

  it.each([
    [{ name: 'x', pathname: 'reports/weekly' }, '/s/1/reports/weekly', true],
    [{ name: 'x', pathname: 'students', disableIn: ['reports'] }, '/s/1/reports/weekly', false],
    [{ name: 'x', pathname: 'students', disableIn: ['reports'] }, '/teacher/students/1', true],
    [{ name: 'x' }, '/teacher/students/1', false],
  ])('side entry %j at %s: %s', (nav, at, active) => {
    expect(isNavActive(nav, at)).toBe(active);
  });
});

const selectedTab = () =>
  screen.getByRole('navigation', { name: 'Tabs' }).querySelector('[aria-current="page"]')?.textContent;

describe('the staff section frame', () => {
  const ID = '0123456789abcdef01234567';
  it.each([
    [`/admin/staff/non-teaching-staff/${ID}`, 'Non-Teaching Staff', 'Pending Approvals', 'non-teaching-staff/pending'],
    [`/admin/staff/teachers/${ID}`, 'Teachers', 'Workloads', 'teachers/workloads'],
  ])('at %s selects %s; %s leads below the section', (at, tab, entry, target) => {
    open(<AdminStaffLayout />, at, '/admin/staff');
    screen.getByText('Staff Management');
    expect(selectedTab()).toBe(tab);
    fireEvent.click(screen.getByRole('button', { name: entry }));
    expect(screen.getByRole('status').textContent).toBe(`/admin/staff/${target}`);
  });

  it('opens a tab at its page', () => {
    open(<AdminStaffLayout />, '/admin/staff/teachers', '/admin/staff');
    fireEvent.click(screen.getByRole('button', { name: 'ID Cards' }));
    expect(screen.getByRole('status').textContent).toBe('/admin/staff/id-cards');
    expect(selectedTab()).toBe('ID Cards');
  });
});
