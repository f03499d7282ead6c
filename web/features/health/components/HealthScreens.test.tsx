// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { healthAction, healthReport } from '../testing/healthReport';
import { CrossSchoolBenchmarkDashboard } from './CrossSchoolBenchmarkDashboard';
import { HealthReport } from './HealthReport';
import { SchoolHealthReportDashboard } from './SchoolHealthReportDashboard';
import { SchoolHealthReportSettings } from './SchoolHealthReportSettings';
import { StaffHealthReport } from './StaffHealthReport';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
vi.mock('../utils/localReports', () => ({
  keepLocalReports: async () => undefined,
  localReport: async () => null,
  localReports: async () => [],
}));
vi.mock('@/features/memory', () => ({ SaveToMemoryButton: () => null }));

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));

function open(
  ui: JSX.Element,
  handlers: Record<string, OperationHandler>,
  path = '/',
  school: Record<string, unknown> = {},
) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, path, (store) => store.dispatch(schoolActions.setSchool({ id: 's1', ...school })));
  render(tree.wrap(ui));
  const sent = (name: string) => server.calls.filter((c) => c.name === name).map((c) => c.variables);
  return { server, sent, store: tree.store };
}

const now = new Date();
const thisMonth = { year: now.getFullYear(), month: now.getMonth() + 1 };
const lastMonth =
  thisMonth.month === 1 ? { year: thisMonth.year - 1, month: 12 } : { ...thisMonth, month: thisMonth.month - 1 };

describe('the month each screen opens on', () => {
  const handlers = {
    GetSchoolHealthReport: () => ({ schoolHealthReport: null }),
    GetSchoolHealthReportHistory: () => ({ schoolHealthReportHistory: [] }),
    MyHealthReportAccess: () => ({
      myHealthReportAccess: { isAdmin: false, seesReport: true, seesFinance: false, myOpenActions: 2 },
    }),
  };

  it.each([
    ['the dashboard: the current month', <SchoolHealthReportDashboard key="d" />, '/', thisMonth],
    [
      'the dashboard: month 13 in the address is ignored',
      <SchoolHealthReportDashboard key="d" />,
      '/?year=2025&month=13',
      thisMonth,
    ],
    [
      'the dashboard: a month from the address',
      <SchoolHealthReportDashboard key="d" />,
      '/?year=2025&month=3',
      { year: 2025, month: 3 },
    ],
    ['the staff screen: the previous month', <StaffHealthReport key="s" />, '/', lastMonth],
  ])('%s', async (_case, ui, path, month) => {
    const { sent } = open(ui, handlers, path);
    await settle();
    await settle();
    expect(sent('GetSchoolHealthReport')[0]).toEqual(month);
  });

  it('gives a viewer who sees the report the tabs, with their open actions counted', async () => {
    open(<StaffHealthReport />, handlers);
    await settle();
    await settle();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Report', 'Given to me (2)']);
    expect(screen.getByText('No report for this month.')).toBeTruthy();
  });
});

describe('stepping between months', () => {
  it("never shows an earlier month's late answer under the month now chosen", async () => {
    const issue = (title: string) => ({
      key: 'k',
      group: 'students',
      rank: 1,
      records: false,
      title,
      evidence: [],
      unit: 'PERCENT',
    });
    let answerMarch: (value: unknown) => void = () => undefined;
    const march = new Promise((resolve) => (answerMarch = resolve));
    open(
      <SchoolHealthReportDashboard />,
      {
        GetSchoolHealthReport: ({ month }) =>
          month === 3
            ? march
            : { schoolHealthReport: healthReport({ year: 2025, month: 2, issues: [issue('February issue')] }) },
        GetSchoolHealthReportHistory: () => ({ schoolHealthReportHistory: [] }),
        HealthReportActions: () => ({ healthReportActions: [] }),
      },
      '/?year=2025&month=3',
    );
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Previous month' }));
    await settle();
    expect(screen.getByText('February issue')).toBeTruthy();
    answerMarch({ schoolHealthReport: healthReport({ year: 2025, month: 3, issues: [issue('March issue')] }) });
    await settle();
    await settle();
    expect(screen.getByText('February issue')).toBeTruthy();
    expect(screen.queryByText('March issue')).toBeNull();
  });
});

describe('a report', () => {
  it('without final actions: no Actions tab, and the action is set later', async () => {
    const report = healthReport({
      provisional: true,
      issues: [
        {
          key: 'attendance',
          group: 'students',
          rank: 1,
          records: true,
          title: 'Attendance fell',
          evidence: [],
          suggestedAction: 'Call parents',
          unit: 'PERCENT',
          goalFrom: 88,
          goalTo: 92,
        },
      ],
    });
    const { sent } = open(<HealthReport report={report} />, {});
    await settle();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Summary', 'Indicators']);
    expect(sent('HealthReportActions')).toEqual([]);
    expect(screen.getByText(/The action is set when the month's report is final\./)).toBeTruthy();
    expect(screen.getByText(/Aim by the next report: 92% \(now 88%\)\./)).toBeTruthy();
    expect(screen.getByText('Records')).toBeTruthy();
  });

  it('shows a NEUTRAL change without better or worse, and a delta of 0 as no change', async () => {
    const base = {
      group: 'students',
      period: { kind: 'MONTH', label: 'April 2026' },
      completeness: { level: 'FULL' },
      breakdown: [],
    };
    const report = healthReport({
      indicators: [
        {
          ...base,
          key: 'bus',
          label: 'Bus seats',
          unit: 'PERCENT',
          direction: 'NEUTRAL',
          value: 80,
          baseline: { kind: 'M', label: 'March 2026', value: 76, delta: 4 },
        },
        {
          ...base,
          key: 'fees',
          label: 'Fees owed',
          unit: 'MONEY',
          direction: 'LOWER_BETTER',
          value: 1234.6,
          baseline: { kind: 'M', label: 'Plan', value: 1234.6, delta: 0 },
        },
      ],
    });
    open(<HealthReport report={report} online={false} />, {});
    fireEvent.click(screen.getByRole('tab', { name: 'Indicators' }));
    expect(screen.getByText('March 2026: 76% ▲ 4%')).toBeTruthy();
    expect(screen.getByText('Plan: ₦1,235 No change')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Download PDF' })).toHaveProperty('disabled', true);
  });

  it('refuses a drop without a reason and marks done without text', async () => {
    const report = healthReport();
    const { sent } = open(<HealthReport report={report} />, {
      HealthReportActions: () => ({ healthReportActions: [healthAction()] }),
      CloseHealthReportAction: (v) => ({ closeHealthReportAction: healthAction({ status: v.status as 'DONE' }) }),
    });
    await settle();
    fireEvent.click(screen.getByRole('tab', { name: 'Actions' }));
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Drop: Call the parents' }));
    const drop = screen.getByRole('dialog', { name: 'Drop this action' });
    expect(within(drop).getByRole('button', { name: 'Drop it' })).toHaveProperty('disabled', true);
    fireEvent.change(within(drop).getByRole('textbox'), { target: { value: '   ' } });
    expect(within(drop).getByRole('button', { name: 'Drop it' })).toHaveProperty('disabled', true);
    fireEvent.click(within(drop).getByRole('button', { name: 'Cancel' }));
    fireEvent.click(screen.getByRole('button', { name: 'Mark done: Call the parents' }));
    const done = screen.getByRole('dialog', { name: 'Mark as done' });
    fireEvent.click(within(done).getByRole('button', { name: 'Mark done' }));
    await settle();
    expect(sent('CloseHealthReportAction')).toEqual([{ id: 'act1', status: 'DONE', outcome: null }]);
  });
});

describe('the settings panel', () => {
  const handlers = {
    GetSchoolHealthReport: () => ({ schoolHealthReport: null }),
    GetSchoolHealthReportHistory: () => ({ schoolHealthReportHistory: [] }),
    UpdateHealthReportSettings: (v: Record<string, unknown>) => ({ updateHealthReportSettings: v }),
  };

  it.each([
    ['day 29', { day: '29' }],
    ['day 0', { day: '0' }],
    ['time 24:00', { time: '24:00' }],
    ['time 7:5', { time: '7:5' }],
  ] as Array<[string, { day?: string; time?: string }]>)('cannot save %s', async (_case, change) => {
    const { sent } = open(<SchoolHealthReportSettings />, handlers);
    await settle();
    if (change.day) {
      fireEvent.change(screen.getByRole('spinbutton', { name: 'Day of month' }), { target: { value: change.day } });
    }
    if (change.time) {
      // jsdom empties a time box given text it cannot hold; an empty time is refused as well.
      const time = document.querySelector('input[type="time"]') as HTMLInputElement;
      fireEvent.change(time, { target: { value: change.time } });
    }
    expect(screen.getByRole('alert').textContent).toBe(
      'Day of month must be between 1 and 28; time must be in HH:MM format.',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save settings' }));
    await settle();
    expect(sent('UpdateHealthReportSettings')).toEqual([]);
  });

  it('starts from the school record and saves into it', async () => {
    const stored = { enabled: true, dayOfMonth: 5, time: '07:30', includeStaffNames: false };
    const { sent, store } = open(<SchoolHealthReportSettings />, handlers, '/', {
      reportPreferences: { gradeSystem: 'A', healthReportSettings: stored },
    });
    await settle();
    expect((screen.getByRole('spinbutton', { name: 'Day of month' }) as HTMLInputElement).value).toBe('5');
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Day of month' }), { target: { value: '28' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save settings' }));
    await settle();
    expect(sent('UpdateHealthReportSettings')).toEqual([{ ...stored, dayOfMonth: 28 }]);
    expect(store.getState().school.school.reportPreferences).toEqual({
      gradeSystem: 'A',
      healthReportSettings: { ...stored, dayOfMonth: 28 },
    });
  });
});

describe('the benchmark screen', () => {
  const answer = (v: Record<string, unknown>) => ({
    crossSchoolBenchmark: {
      id: 'b',
      year: v.year,
      month: v.month,
      country: 'nigeria',
      educationSystem: 'nigerian 6-3-3-4',
      cohortSize: 3,
      suppressed: true,
      ownSchool: { attendanceRate: 91, academicAverage: null },
      peerAverage: null,
      generatedAt: null,
    },
  });
  const optedIn = { reportPreferences: { crossSchoolBenchmarking: { optedIn: true, optedInAt: null } } };

  it('asks nothing before opting in', async () => {
    const { sent } = open(<CrossSchoolBenchmarkDashboard />, { GetCrossSchoolBenchmark: answer });
    await settle();
    expect(screen.getByText(/Opt in to cross-school benchmarking in Settings/)).toBeTruthy();
    expect(sent('GetCrossSchoolBenchmark')).toEqual([]);
  });

  it('does nothing on "Next →" in the current month and steps back from January to December', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 0, 20));
    const { sent } = open(<CrossSchoolBenchmarkDashboard />, { GetCrossSchoolBenchmark: answer }, '/', optedIn);
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Next →' }));
    await settle();
    expect(screen.getByText(/January 2026/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '← Previous' }));
    await settle();
    expect(screen.getByText('December 2025 — finalized snapshot')).toBeTruthy();
    expect(sent('GetCrossSchoolBenchmark')).toEqual([
      { year: 2026, month: 1 },
      { year: 2025, month: 12 },
    ]);
    expect(screen.getByText(/Peer cohort: Nigeria · Nigerian 6-3-3-4 · 3 opted-in school\(s\)/)).toBeTruthy();
    expect(screen.getByText(/Not enough peer schools/)).toBeTruthy();
    expect(screen.getAllByText('—').length).toBeGreaterThanOrEqual(5);
  });
});
