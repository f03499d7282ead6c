// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useLocation, useNavigationType } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { AlertAccess, SchoolAlert } from '../types';
import { AlertCentre } from './AlertCentre';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
// The chart draws on a canvas jsdom lacks; its caption is what the page decides.
vi.mock('@/features/analytics', () => ({
  AnalyticsChart: ({ chart }: { chart: { title: string; percent?: boolean } }) => (
    <figure>{`${chart.title}${chart.percent ? ' (%)' : ''}`}</figure>
  ),
}));

afterEach(() => {
  cleanup();
  state.online = true;
});

const ADMIN: AlertAccess = { canSeeAcademic: true, canSeeStaffing: true, canSeeFinance: true, canManage: true };
const STAFF: AlertAccess = { canSeeAcademic: true, canSeeStaffing: true, canSeeFinance: false, canManage: false };

function alert(overrides: Partial<SchoolAlert> = {}): SchoolAlert {
  return {
    id: 'a1',
    rule: 'CLASS_ATTENDANCE_DECLINE',
    ruleLabel: 'Class attendance falling',
    howWorkedOut: 'Last week against the three before.',
    severity: 'MEDIUM',
    status: 'OPEN',
    title: 'JSS 1 A: attendance falling',
    summary: '84% last week against 94%.',
    evidence: [{ label: 'Attendance last week', value: '84%' }],
    series: { title: 'Attendance by week', labels: ['a', 'b'], data: [94, 84], unit: '%' },
    table: null,
    explanations: [],
    dataNotes: ['Excused absences are left out.'],
    actions: [{ text: 'Go through the register.', target: { kind: 'CLASS_SECTION', id: 's1' } }],
    firstDetectedAt: '2026-11-02T08:00:00.000Z',
    lastSeenAt: null,
    resolvedAt: null,
    handledAt: null,
    handledByName: null,
    note: null,
    healthReportIssues: [],
    ...overrides,
  };
}

const SUMMARY = { open: 4, high: 1, medium: 2, low: 1, lastRunAt: '2026-11-20T06:00:00.000Z' };

function LocationProbe() {
  const location = useLocation();
  const how = useNavigationType();
  return <output data-testid="where">{`${location.pathname}${location.search} ${how}`}</output>;
}

function open(options: {
  alerts?: SchoolAlert[];
  access?: AlertAccess;
  role?: string;
  path?: string;
  found?: SchoolAlert | null;
}) {
  const alerts = options.alerts ?? [alert()];
  const server = createFakeServer({
    MySchoolAlertAccess: () => ({ mySchoolAlertAccess: options.access ?? ADMIN }),
    SchoolAlerts: ({ status }) => ({
      schoolAlerts: alerts.filter((a) => (status as string[]).includes(a.status)),
      schoolAlertSummary: SUMMARY,
    }),
    SchoolAlert: ({ id }) => ({
      schoolAlert: options.found === undefined ? (alerts.find((a) => a.id === id) ?? null) : options.found,
    }),
    AcknowledgeSchoolAlert: ({ id }) => ({ acknowledgeSchoolAlert: { id, status: 'ACKNOWLEDGED' } }),
    DismissSchoolAlert: ({ id }) => ({ dismissSchoolAlert: { id, status: 'DISMISSED' } }),
  });
  render(
    renderTree(server, options.path ?? '/admin/reports/alerts').wrap(
      <>
        <AlertCentre role={options.role} />
        <LocationProbe />
      </>,
    ),
  );
  return server;
}

const card = (title: string) => screen.getByRole('button', { name: new RegExp(title) }).closest('li')!;
const buttonsOf = (title: string) =>
  within(card(title))
    .getAllByRole('button')
    .slice(1)
    .map((b) => b.textContent);
const calls = (server: ReturnType<typeof open>, name: string) => server.calls.filter((c) => c.name === name);

describe('AlertCentre', () => {
  it.each([
    ['an open alert', 'OPEN', 'Open', ['Open', 'Mark as seen', 'Dismiss'], false],
    ['an alert marked seen', 'ACKNOWLEDGED', 'Open', ['Open', 'Dismiss'], true],
    ['a dismissed alert', 'DISMISSED', 'Dismissed', ['Open', 'Reopen'], false],
    ['a resolved alert', 'RESOLVED', 'Resolved', ['Open'], false],
  ] as const)('lists %s on its tab with what may be done with it', async (_, status, tabName, buttons, seen) => {
    const title = `Alert ${status}`;
    open({ alerts: [alert({ status, title, resolvedAt: status === 'RESOLVED' ? '2026-11-19T06:00:00.000Z' : null })] });
    fireEvent.click(await screen.findByRole('tab', { name: tabName }));
    fireEvent.click(await screen.findByRole('button', { name: new RegExp(title) }));
    expect(buttonsOf(title)).toEqual(buttons);
    expect(within(card(title)).queryByText('Seen') !== null).toBe(seen);
    expect(within(card(title)).queryByText(/no longer found/) !== null).toBe(status === 'RESOLVED');
  });

  it('shows the counts on the open tab only, and the last check in the hint', async () => {
    open({});
    expect(await screen.findByText('1 serious')).toBeTruthy();
    expect(screen.getByText('2 worth a look')).toBeTruthy();
    expect(screen.getByText('1 for information')).toBeTruthy();
    expect(screen.getByText(/Last checked .*\./)).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Dismissed' }));
    await screen.findByText('Nothing here.');
    expect(screen.queryByText('1 serious')).toBeNull();
  });

  it('opens an alert with its evidence, chart as percentages and steps; marks it seen and reloads', async () => {
    const server = open({});
    const head = await screen.findByRole('button', { name: /JSS 1 A: attendance falling/ });
    expect(head.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(head);
    expect(head.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByText('Attendance by week (%)')).toBeTruthy();
    expect(screen.getByText("The records don't point to a reason. It needs asking about.")).toBeTruthy();
    const before = calls(server, 'SchoolAlerts').length;
    fireEvent.click(screen.getByRole('button', { name: 'Mark as seen' }));
    await waitFor(() => expect(calls(server, 'SchoolAlerts').length).toBe(before + 1));
    expect(calls(server, 'AcknowledgeSchoolAlert')[0].variables).toEqual({ id: 'a1' });
  });

  it('never shows staff the "Open" buttons of the suggested steps, nor "Check now"', async () => {
    open({ access: STAFF, role: 'teacher' });
    fireEvent.click(await screen.findByRole('button', { name: /attendance falling/ }));
    expect(screen.getByText('Go through the register.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Open' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Check now' })).toBeNull();
  });

  it('dismisses with the trimmed note, or none when it is blank', async () => {
    const server = open({});
    fireEvent.click(await screen.findByRole('button', { name: /attendance falling/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    const dialog = screen.getByRole('dialog', { name: 'Dismiss this alert?' });
    expect(dialog.textContent).toContain('"JSS 1 A: attendance falling" will be hidden for the rest of the term.');
    const note = within(dialog).getByRole('textbox', { name: /Why \(optional\)/ });
    expect(note.getAttribute('maxlength')).toBe('1000');
    fireEvent.change(note, { target: { value: '   Known reason.  ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Dismiss' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(calls(server, 'DismissSchoolAlert')[0].variables).toEqual({ id: 'a1', note: 'Known reason.' });
  });

  it('follows an "alert" address to its tab, clears the rule filter, expands it and drops the parameter', async () => {
    const dismissed = alert({ id: 'd1', status: 'DISMISSED', title: 'Dismissed one' });
    const server = open({ alerts: [alert(), dismissed], path: '/admin/reports/alerts?alert=d1' });
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/admin/reports/alerts REPLACE'));
    const head = await screen.findByRole('button', { name: /Dismissed one/ });
    expect(head.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByRole('tab', { name: 'Dismissed' }).getAttribute('aria-selected')).toBe('true');
    expect((screen.getByRole('combobox', { name: 'Kind of alert' }) as HTMLSelectElement).value).toBe('');
    expect(calls(server, 'SchoolAlert')).toHaveLength(1);
  });

  it('drops an "alert" parameter naming no alert the user may see, and expands nothing', async () => {
    open({ path: '/admin/reports/alerts?alert=zzz', found: null });
    await waitFor(() => expect(screen.getByTestId('where').textContent).toBe('/admin/reports/alerts REPLACE'));
    const head = await screen.findByRole('button', { name: /attendance falling/ });
    expect(head.getAttribute('aria-expanded')).toBe('false');
  });

  it.each([
    ['offline', false, ADMIN, 'Needs a connection. Alerts are worked out and kept on the server.'],
    [
      'without access',
      true,
      { ...STAFF, canSeeAcademic: false, canSeeStaffing: false },
      "You don't have access to early-warning alerts. Ask your school's admin.",
    ],
  ])('%s says so and lists nothing', async (_, online, access, message) => {
    state.online = online;
    const server = open({ access });
    expect(await screen.findByText(message)).toBeTruthy();
    expect(calls(server, 'SchoolAlerts')).toHaveLength(0);
  });
});
