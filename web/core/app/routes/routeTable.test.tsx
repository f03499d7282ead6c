// @vitest-environment jsdom
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache } from '@apollo/client';
import { render, waitFor } from '@testing-library/react';
import { isValidElement, type ReactElement, type ReactNode } from 'react';
import { createMemoryRouter, matchRoutes, Navigate, Outlet, RouterProvider, type RouteMatch } from 'react-router-dom';
import { Provider } from 'react-redux';
import { describe, expect, it } from 'vitest';
import { PermissionGate } from '@/core/app/permissions/PermissionGate';
import { staffAdminScreens } from '@/core/app/permissions/staffAdminScreens';
import { ADMIN_ROWS, STAFF_ROWS, TEACHER_ROWS, type RouteRow } from '@/core/app/testing/routeRows';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { NotFound } from './NotFound';
import { RegisteredScreen } from './RegisteredScreen';
import { CLASS_PAGE_ERROR_TEXT, teacherTree } from './routeDeclarations';
import { buildRouteTable, toRouteObjects } from './routeTable';
import { RouteErrorText } from './RouteErrorText';

const table = buildRouteTable();

interface Shown {
  names: string[];
  gate?: { role: string; permission: readonly string[] };
  redirect?: { to: unknown; replace: unknown };
}

/** What one route element shows: registered screens (outermost first), a gate, a redirect or the not-found page. */
function describeElement(node: ReactNode, shown: Shown = { names: [] }): Shown {
  if (!isValidElement(node)) return shown;
  const element = node as ReactElement<Record<string, unknown>>;
  if (element.type === RegisteredScreen) shown.names.push(String(element.props.name));
  else if (element.type === NotFound) shown.names.push('NotFound');
  else if (element.type === Navigate) shown.redirect = { to: element.props.to, replace: element.props.replace };
  else if (element.type === PermissionGate)
    shown.gate = { role: String(element.props.role), permission: element.props.permission as string[] };
  return describeElement(element.props.children as ReactNode, shown);
}

function walk(url: string) {
  const matches = (matchRoutes(table, url) ?? []) as RouteMatch[];
  const shown = matches.map((match) => describeElement(match.route.element));
  const withScreen = shown.filter((s) => s.names.length > 0 || s.redirect);
  return {
    matches,
    chain: shown.flatMap((s) => s.names),
    leaf: withScreen[withScreen.length - 1],
    online: matches.some(
      (match) => (match.route.handle as { needsConnection?: boolean } | undefined)?.needsConnection === true,
    ),
  };
}

const rowName = (row: RouteRow) => ('redirect' in row ? `${row.url} → ${row.redirect}` : `${row.url} ${row.screen}`);

describe.each([
  ['administrator', 'AdminLayout', ADMIN_ROWS],
  ['teacher', 'TeacherLayout', TEACHER_ROWS],
  ['non-teaching staff', 'NonTeachingStaffLayout', STAFF_ROWS],
])('the %s tree', (_role, layout, rows) => {
  it.each(rows.map((row) => [rowName(row), row] as const))('%s', (_name, row) => {
    const { chain, leaf, online } = walk(row.url);
    expect(chain[0]).toBe(layout);
    if ('redirect' in row) {
      expect(leaf.redirect).toEqual({ to: row.redirect, replace: true });
      return;
    }
    if (!row.leaf) {
      // A section shell: its address shows its index child, whose own row checks the rest.
      expect(chain).toContain(row.screen);
      return;
    }
    expect(leaf.names[leaf.names.length - 1]).toBe(row.screen);
    expect(online).toBe(row.online);
  });
});

describe('route table beyond the rows', () => {
  it.each([
    ['/admin/assets/library/new', { addOnOpen: true }],
    ['/admin/continuity/id1', { local: true, base: '/admin/continuity' }],
    ['/admin/staff/non-teaching-staff/pending', { initialTab: 'non-teaching' }],
    ['/teacher/analytics', { role: 'teacher' }],
    ['/non-teaching-staff/analytics', { role: 'staff' }],
    ['/teacher/learning-content', { asTeacher: true }],
    ['/admin/curriculum/learning-content', undefined],
  ])('%s mounts its screen with %j', (url, props) => {
    const { matches } = walk(url);
    const last = matches[matches.length - 1].route.element as ReactElement<{ props?: unknown }>;
    expect(last.props.props).toEqual(props);
  });

  it.each(['/admin/no-such-page', '/non-teaching-staff/no-such-page', '/teacher/no/such/page'])(
    '%s shows the top-level not-found page without a frame',
    (url) => {
      const { chain, matches } = walk(url);
      expect(chain).toEqual(['NotFound']);
      expect(matches).toHaveLength(1);
    },
  );

  it('an unknown tab of a student page shows not-found inside the frame and the student page', () => {
    expect(walk('/admin/students/id1/no-such-tab').chain).toEqual([
      'AdminLayout',
      'AdminStudentsLayout',
      'AdminStudentLayout',
      'NotFound',
    ]);
  });

  it('only the administrator class page has an error element of its own below the role root', () => {
    const errorRoutes = (url: string) =>
      walk(url)
        .matches.filter((match) => match.route.errorElement)
        .map((match) => match.route);
    const [root, classPage] = errorRoutes('/admin/classes/id1/timetable');
    expect(root.path).toBe('admin');
    const element = classPage.errorElement as ReactElement<{ text: string }>;
    expect(element.type).toBe(RouteErrorText);
    expect(element.props.text).toBe(CLASS_PAGE_ERROR_TEXT);
    expect(errorRoutes('/teacher/class/id1/timetable').map((route) => route.path)).toEqual(['teacher']);
    expect(errorRoutes('/admin/students/id1').map((route) => route.path)).toEqual(['admin']);
  });
});

describe('delegated screens', () => {
  it.each(['teacher', 'non-teaching-staff'] as const)(
    'every entry opens below /%s/admin inside the way back, gated unless open to all',
    (root) => {
      const role = root === 'teacher' ? 'teacher' : 'staff';
      expect(walk(`/${root}/admin`).leaf.names).toEqual(['StaffAdminHome']);
      for (const entry of staffAdminScreens) {
        const { chain, matches, online } = walk(`/${root}/admin/${entry.to}`);
        const entryMatch = matches.find((match) => match.route.path === entry.to)!;
        const shown = describeElement(entryMatch.route.element);
        expect(chain[chain.indexOf('StaffAdminFrame') + 1]).toBe(entry.element(role).screen);
        expect(shown.gate).toEqual(entry.openToAll ? undefined : { role, permission: entry.permission });
        // The staff root's mark covers its tree; the teacher's delegated screens carry none.
        expect(online).toBe(root === 'non-teaching-staff');
      }
    },
  );

  it('the website pages and continuity incidents nest below their entries', () => {
    expect(walk('/teacher/admin/website/home').chain.slice(-2)).toEqual(['Website', 'WebsiteHome']);
    expect(walk('/teacher/admin/website').chain.slice(-2)).toEqual(['Website', 'WebsiteOverview']);
    expect(walk('/teacher/admin/website/pins').chain).toEqual(['NotFound']);
    const incident = walk('/non-teaching-staff/admin/continuity/inc1');
    const last = incident.matches[incident.matches.length - 1].route.element as ReactElement<{ props?: unknown }>;
    expect(incident.chain.slice(-1)).toEqual(['ContinuityIncidentPage']);
    expect(last.props.props).toEqual({ base: '/non-teaching-staff/admin/continuity' });
  });
});

describe('redirects', () => {
  it('movement-log resolves from its own route and replaces the history entry', async () => {
    const router = createMemoryRouter(
      [
        { path: 'teacher', element: <Outlet />, children: toRouteObjects(teacherTree()) },
        { path: 'start', element: <p>start</p> },
      ],
      { initialEntries: ['/start', '/teacher/movement-log'], initialIndex: 1 },
    );
    // The section's frame shows the signed-in user, which it reads from the store; the log asks the
    // server, which never answers here.
    render(
      <ApolloProvider client={new ApolloClient({ cache: new InMemoryCache(), link: ApolloLink.empty() })}>
        <Provider store={storeWithToasts().store}>
          <RouterProvider router={router} />
        </Provider>
      </ApolloProvider>,
    );
    // The attendance section's frame is a real lazy module: its first import is transformed here.
    await waitFor(() => expect(router.state.location.pathname).toBe('/teacher/attendance/movement-log'));
    expect(router.state.historyAction).toBe('REPLACE');
    await router.navigate(-1);
    expect(router.state.location.pathname).toBe('/start');
  });
});
