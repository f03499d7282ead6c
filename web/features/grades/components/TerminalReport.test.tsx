// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { setNotification } from '@/core/ui/notices/notificationSlice';
import type { EnqueueRequest } from '@/core/ui/downloads/types';
import type { TerminalReportData } from '../utils/terminalReport';

const queued = vi.hoisted(() => [] as EnqueueRequest[]);
vi.mock('@/core/ui/downloads/downloadManager', () => ({
  enqueueDownload: (request: EnqueueRequest) => {
    queued.push(request);
    return `id-${queued.length}`;
  },
}));
// The local records only add details (sex, age, class size); the card is drawn from the server's answer.
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: [], total: 0, hasMore: false, loading: false, error: null }),
}));

// The ledger's buttons ask the server whether the user may read it; here each shows what it was handed.
vi.mock('@/core/app/routes/RegisteredScreen', () => ({
  OptionalScreen: ({ name, props }: { name: string; props: Record<string, unknown> }) => (
    <button type="button" data-screen={name} data-props={JSON.stringify(props)}>
      {String(props.children)}
    </button>
  ),
}));

import { TerminalReport } from './TerminalReport';

afterEach(() => {
  cleanup();
  queued.length = 0;
});

const EXAM = { id: 'exam', name: 'Exam', percentage: 100 };
// The answer names its type, as the server's does, so the report's fragment applies to it.
const REPORT = {
  __typename: 'TerminalReport',
  id: 'r1',
  status: 'SUBMITTED',
  student: { id: 's', firstName: 'Ada', lastName: 'Okafor', studentId: 'DMC/1' },
  term: { id: 't', name: 'Third Term', cass: [EXAM], session: { id: 'x', year: 2025 } },
  school: { id: 'school-1', name: 'Demo College', educationSystem: { cassPercentages: [100] } },
  grades: [{ id: 'g', subject: { id: 'm', name: 'Mathematics' }, cass: EXAM, percentage: 64 }],
} as TerminalReportData;

function open(
  handlers: Record<string, (variables: Record<string, unknown>) => unknown>,
  reportPreferences: unknown = {},
  readOnly = false,
) {
  const toasts: string[] = [];
  const server = createFakeServer({ CassScoreRules: () => ({ cassScoreRules: null }), ...handlers });
  const tree = renderTree(server, '/admin/reports/terminal/r1', (store) => {
    store.dispatch(setSchool({ id: 'school-1', name: 'Demo College', reportPreferences }));
    const dispatch = store.dispatch;
    store.dispatch = ((action: Parameters<typeof dispatch>[0]) => {
      if (setNotification.match(action)) toasts.push(`${action.payload.result}: ${action.payload.message}`);
      return dispatch(action);
    }) as typeof dispatch;
  });
  render(tree.wrap(<TerminalReport id="r1" readOnly={readOnly} />));
  return { server, toasts };
}

const scoredRow = () => screen.getByRole('row', { name: /Total Marks Scored/ });

describe('TerminalReport', () => {
  it('leaves an empty card with the error when the server does not know the report', async () => {
    const { toasts } = open({
      GetTerminalReport: () => {
        throw new Error('Terminal report not found.');
      },
    });
    await waitFor(() => expect(toasts).toContain('error: Terminal report not found.'));
    expect(toasts[0]).toBe('loading: Loading terminal report');
    expect(scoredRow().textContent).toBe('Total Marks Scored0');
    expect(screen.queryByRole('button', { name: 'Publish' })).toBeNull();
  });

  it('draws the report on the Classic card for a style it does not know, and offers Publish while submitted', async () => {
    open({ GetTerminalReport: () => ({ terminalReport: REPORT }) }, { reportCardSettings: { style: 'FANCY' } });
    await waitFor(() => expect(scoredRow().textContent).toBe('Total Marks Scored64'));
    expect(document.querySelector('[data-report-style="CLASSIC"]')).not.toBeNull();
    expect(screen.getByRole('button', { name: 'Publish' })).toBeTruthy();
  });

  it("offers the report's own history and the scores behind it, for its student and term", async () => {
    open({ GetTerminalReport: () => ({ terminalReport: REPORT }) }, {}, true);
    await waitFor(() => expect(scoredRow().textContent).toBe('Total Marks Scored64'));
    const handed = (label: string) => {
      const button = screen.getByRole('button', { name: label });
      return [button.dataset.screen, JSON.parse(button.dataset.props ?? '{}')];
    };
    expect(handed('Report history')).toEqual([
      'HistoryButton',
      { model: 'TerminalReport', id: 'r1', title: 'History of this report', children: 'Report history' },
    ]);
    expect(handed('Scores history')).toEqual([
      'StudentRecordHistoryButton',
      { student: 's', term: 't', title: 'Scores and records behind this report', children: 'Scores history' },
    ]);
  });

  it('offers no Publish on a read-only card', async () => {
    open({ GetTerminalReport: () => ({ terminalReport: REPORT }) }, {}, true);
    await waitFor(() => expect(scoredRow().textContent).toBe('Total Marks Scored64'));
    expect(screen.queryByRole('button', { name: 'Publish' })).toBeNull();
  });

  it.each([
    ['an answer without a file', null, 'error: Could not generate PDF', undefined],
    [
      'Base64 text that does not decode',
      { base64: 'not base64!', filename: 'a.pdf' },
      'error: Could not generate PDF',
      undefined,
    ],
    [
      'a file name reaching out of the folder',
      { base64: btoa('%PDF-1.4'), filename: '../../report' },
      'success: Report downloaded',
      'report.pdf',
    ],
  ])('on "Download PDF" with %s says so', async (_, file, toast, savedAs) => {
    const { toasts } = open({
      GetTerminalReport: () => ({ terminalReport: REPORT }),
      GenerateTerminalReportPdf: () => ({ generateTerminalReportPdf: file }),
    });
    await waitFor(() => expect(scoredRow().textContent).toBe('Total Marks Scored64'));
    fireEvent.click(screen.getByRole('button', { name: 'Download PDF' }));
    await waitFor(() => expect(toasts).toContain(toast));
    expect(toasts).toContain('loading: Generating PDF…');
    expect(queued.map((q) => q.fileName)).toEqual(savedAs ? [savedAs] : []);
  });

  it('publishes a submitted report and then offers Publish no more', async () => {
    const { server, toasts } = open({
      GetTerminalReport: () => ({ terminalReport: REPORT }),
      ReviewTerminalReport: () => ({ reviewTerminalReport: { id: 'r1', status: 'REVIEWED', reviewedAt: 'now' } }),
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Publish' }));
    await waitFor(() => expect(toasts).toContain('success: Report published'));
    expect(server.calls.find((c) => c.name === 'ReviewTerminalReport')?.variables).toEqual({ id: 'r1' });
    expect(screen.queryByRole('button', { name: 'Publish' })).toBeNull();
  });
});
