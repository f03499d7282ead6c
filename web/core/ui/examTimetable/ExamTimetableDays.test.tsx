// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ExamTimetableDays, paperDetailText, paperTimeText } from './ExamTimetableDays';

afterEach(cleanup);

describe('a paper’s lines', () => {
  it.each([
    [{ startLabel: '09:00', endLabel: '10:30' }, '09:00 – 10:30'],
    [{ startLabel: '09:00', endLabel: null }, '09:00'],
    [{ startLabel: null, endLabel: '10:30' }, 'Time not set'],
    [{}, 'Time not set'],
  ])('time of %j reads %j', (paper, text) => {
    expect(paperTimeText(paper)).toBe(text);
  });

  it.each([
    [{ classes: ['JSS 1', 'JSS 2'], timeAllowed: 90 }, 'JSS 1, JSS 2 · 90 min'],
    [{ classes: [], timeAllowed: 60 }, '60 min'],
    [{ classes: ['SS 1'], timeAllowed: null }, 'SS 1'],
    [{}, ''],
  ])('details of %j read %j', (paper, text) => {
    expect(paperDetailText(paper)).toBe(text);
  });
});

describe('ExamTimetableDays', () => {
  it.each([[null], [{ days: [] }], [{}]])('shows "No papers yet." for %j', (timetable) => {
    render(<ExamTimetableDays timetable={timetable} />);
    expect(screen.getByText('No papers yet.')).toBeTruthy();
  });

  it('lists each day with its subjects and each paper with its lines', () => {
    render(
      <ExamTimetableDays
        timetable={{
          days: [
            {
              date: '2027-01-11',
              label: 'Monday 11 January 2027',
              subjects: [
                { id: 's1', name: 'Mathematics' },
                { id: 's2', name: 'English' },
              ],
              papers: [
                {
                  id: 'p1',
                  name: 'Paper 1',
                  startLabel: '09:00',
                  endLabel: '10:30',
                  timeAllowed: 90,
                  subjects: [{ id: 's1', name: 'Mathematics' }],
                  classes: ['JSS 1'],
                },
                { id: 'p2', name: 'Paper 2', subjects: [], classes: [] },
              ],
            },
          ],
        }}
      />,
    );
    expect(screen.getByText('Monday 11 January 2027')).toBeTruthy();
    expect(screen.getByText('Mathematics, English')).toBeTruthy();
    const [first, second] = screen.getAllByTestId('timetable-paper');
    expect(within(first).getByText('09:00 – 10:30')).toBeTruthy();
    expect(within(first).getByText('JSS 1 · 90 min')).toBeTruthy();
    expect(within(second).getByText('Time not set')).toBeTruthy();
    expect(within(second).getByText('No subjects yet')).toBeTruthy();
  });
});
