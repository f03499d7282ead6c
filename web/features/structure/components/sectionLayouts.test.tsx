// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ComponentType } from 'react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { AdminClassesLayout } from './AdminClassesLayout';
import { AdminSessionsLayout } from './AdminSessionsLayout';
import { AdminSubjectsLayout } from './AdminSubjectsLayout';
import { AdminTimetablesLayout } from './AdminTimetablesLayout';

vi.mock('@/core/data/DB', () => ({
  DB: { get: vi.fn(), getPage: vi.fn(), baseTablesOf: vi.fn(async () => new Set()) },
}));

afterEach(cleanup);

function Where() {
  return <output>{useLocation().pathname}</output>;
}

function openAt(section: string, Layout: ComponentType, at: string) {
  const done = async () => undefined;
  const { store } = createAppStore({ writer: { put: done, bulkPut: done, putTeacher: done } });
  render(
    <Provider store={store}>
      <MemoryRouter initialEntries={[at]}>
        <Routes>
          <Route path={`/admin/${section}`} element={<Layout />}>
            <Route index element={<Where />} />
            <Route path="*" element={<Where />} />
          </Route>
        </Routes>
      </MemoryRouter>
    </Provider>,
  );
}

const active = () =>
  screen
    .getAllByRole('button')
    .filter((tab) => tab.getAttribute('aria-current') === 'page')
    .map((tab) => tab.textContent);

describe('structure section layouts', () => {
  it.each<[string, ComponentType, string, string, string[]]>([
    ['classes', AdminClassesLayout, '/admin/classes', 'classes', ['All Classes']],
    ['classes', AdminClassesLayout, '/admin/classes/c-1', 'classes', ['All Classes']],
    ['sessions', AdminSessionsLayout, '/admin/sessions', 'SESSION MANAGER', ['Sessions']],
    ['subjects', AdminSubjectsLayout, '/admin/subjects', 'Subjects', ['All']],
    ['subjects', AdminSubjectsLayout, '/admin/subjects/new', 'Subjects', []],
    ['timetables', AdminTimetablesLayout, '/admin/timetables', 'Time Table', ['Fixed Periods']],
    ['timetables', AdminTimetablesLayout, '/admin/timetables/availability', 'Time Table', ['Teacher Availability']],
    ['timetables', AdminTimetablesLayout, '/admin/timetables/facilities', 'Time Table', ['Shared Facilities']],
    ['timetables', AdminTimetablesLayout, '/admin/timetables/validate', 'Time Table', ['Validate Timetables']],
  ])('%s at %s', (section, Layout, at, header, expected) => {
    openAt(section, Layout, at);
    screen.getByText(header);
    expect(active()).toEqual(expected);
  });

  it.each([
    ['Fixed Periods', '/admin/timetables'],
    ['Teacher Availability', '/admin/timetables/availability'],
    ['Shared Facilities', '/admin/timetables/facilities'],
    ['Validate Timetables', '/admin/timetables/validate'],
  ])('the timetable tab "%s" opens %s', (tab, path) => {
    openAt('timetables', AdminTimetablesLayout, '/admin/timetables/validate');
    fireEvent.click(screen.getByRole('button', { name: tab }));
    expect(screen.getByRole('status').textContent).toBe(path);
  });

  it.each<[string, ComponentType, string, string, string]>([
    ['classes', AdminClassesLayout, '/admin/classes/c-1', 'All Classes', '/admin/classes'],
    ['sessions', AdminSessionsLayout, '/admin/sessions/x', 'Sessions', '/admin/sessions'],
    ['subjects', AdminSubjectsLayout, '/admin/subjects/new', 'All', '/admin/subjects'],
  ])('the %s tab leads back to the section', (section, Layout, at, tab, path) => {
    openAt(section, Layout, at);
    fireEvent.click(screen.getByRole('button', { name: tab }));
    expect(screen.getByRole('status').textContent).toBe(path);
  });
});
