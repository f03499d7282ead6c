// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { MonitorRow } from '../utils/examMonitor';
import { MonitorStudentRow } from './MonitorStudentRow';

afterEach(cleanup);

const show = (student: Partial<MonitorRow>) =>
  render(
    <MonitorStudentRow
      student={{ id: 's1', firstName: 'Ada', lastName: 'Obi', status: 'ACTIVE', ...student }}
      examId="exam-1"
      examTypeId="paper-1"
      onUpdated={() => undefined}
      classNames={['JSS 1', 'JSS 2']}
      examTypeLabel="Mathematics"
    />,
  );

describe('a monitor row', () => {
  it('marks less than five minutes left as a warning', () => {
    show({ timeAllowedSecs: 3600, extraTimeSecs: 300, timeUsedSecs: 3700, questionsAnswered: 3, totalQuestions: 0 });
    const left = screen.getByTestId('time-left');
    expect(left.textContent).toBe('3:20');
    expect(left.dataset.warning).toBe('true');
    expect(screen.getByTestId('progress').textContent).toBe('3/0');
  });

  it('names the class level, a candidate’s code and the violations', () => {
    show({ class: 0, isExternalCandidate: true, examAccessCode: 'K7Q2M9XA', violations: 2, timeAllowedSecs: 3600 });
    expect(screen.getByRole('button').textContent).toContain('Ada Obi · JSS 1 · Code: K7Q2M9XA');
    expect(screen.getByText('⚠ 2')).toBeTruthy();
    expect(screen.getByTestId('time-left').dataset.warning).toBeUndefined();
  });

  it('shows no time once handed in, and a nameless sitting by its id', () => {
    show({ firstName: null, lastName: ' ', status: 'SUBMITTED', timeAllowedSecs: 3600 });
    expect(screen.queryByTestId('time-left')).toBeNull();
    expect(screen.getByRole('button').textContent).toContain('Student s1');
  });
});
