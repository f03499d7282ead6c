// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { StatusActions } from './ReportAdminParts';

vi.mock('@/features/ledger', () => ({
  HistoryButton: ({ model, id, title }: { model: string; id: string; title: string }) => (
    <button type="button" title={`${model} ${id}: ${title}`}>
      History
    </button>
  ),
}));

afterEach(cleanup);

describe('a report card’s actions', () => {
  it.each([
    ['MidTermReport', 'AUTO_GENERATED', ['Submit', 'History']],
    ['MidTermReport', 'SUBMITTED', ['Mark reviewed', 'History']],
    ['TerminalReport', 'REVIEWED', ['Acknowledge', 'View report', 'History']],
    ['TerminalReport', 'ACKNOWLEDGED', ['View report', 'History']],
  ] as const)('a %s in %s offers %j', (model, status, expected) => {
    render(
      <StatusActions
        status={status}
        history={{ model, id: 'r1' }}
        onSubmit={vi.fn()}
        onReview={vi.fn()}
        onAcknowledge={vi.fn()}
      >
        {model === 'TerminalReport' && <button type="button">View report</button>}
      </StatusActions>,
    );
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(expected);
    expect(screen.getByTitle(`${model} r1: History of this report`)).toBeTruthy();
  });
});
