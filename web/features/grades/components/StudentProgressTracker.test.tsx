// @vitest-environment jsdom
import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { StudentGrades } from './StudentGrades';
import { StudentProgressTracker, SubjectCard, TrendChart } from './StudentProgressTracker';

describe('the trend chart', () => {
  it('draws a column per point, a low value still seen, with its tooltip and short label', () => {
    render(
      <TrendChart
        points={[
          { label: 'Week of Jan 6', shortLabel: 'Jan 6', value: 1 },
          { label: 'First Term 2025', shortLabel: 'First', value: null },
        ]}
      />,
    );
    const [low, none] = screen.getAllByRole('listitem');
    expect(low.getAttribute('title')).toBe('Week of Jan 6: 1%');
    expect((low.querySelector('[style]') as HTMLElement).style.height).toBe('3%');
    expect(none.getAttribute('title')).toBe('First Term 2025: —%');
    expect(none.textContent).toBe('First');
  });

  it('says so when there is nothing to draw', () => {
    render(<TrendChart points={[]} />);
    expect(screen.getByText('Not enough data yet to show a trend')).toBeTruthy();
  });
});

describe("a subject's card", () => {
  it.each<[string | null, string | null]>([
    ['IMPROVING', 'Improving'],
    ['DECLINING', 'Declining'],
    ['STABLE', 'Stable'],
    ['INSUFFICIENT_DATA', null],
    [null, null],
  ])('a trend of %s shows the chip %s', (trend, chip) => {
    const { container } = render(<SubjectCard subject={{ subjectName: 'Mathematics', value: 62, trend }} />);
    expect(container.textContent).toBe(`Mathematics62%${chip ?? ''}`);
    expect(container.querySelectorAll('svg')).toHaveLength(chip ? 1 : 0);
  });
});

describe('a page without a student', () => {
  it.each([
    ['the grades', <StudentGrades key="grades" />],
    ['the progress tracker', <StudentProgressTracker key="progress" />],
  ])('%s asks for one', (_, element) => {
    render(
      <MemoryRouter initialEntries={['/grades']}>
        <Routes>
          <Route path="/grades" element={element} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByText('No student selected.')).toBeTruthy();
  });
});
