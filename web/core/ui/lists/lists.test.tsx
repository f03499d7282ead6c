// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Avatar, initialsOf } from './Avatar';
import { Header } from './Header';
import { RangeFilter } from './RangeFilter';

afterEach(cleanup);

describe('Header', () => {
  it('shows the chips and no offline badge while online', () => {
    render(<Header title="Students" clxName="JSS 1" classSection="A" term={{ name: 'First Term' }} isOnline />);
    screen.getByRole('heading', { name: 'Students' });
    screen.getByText('JSS 1 Section A');
    screen.getByText('First Term');
    expect(screen.queryByText('Offline')).toBeNull();
  });

  it('puts the toolbar in place of the chips and says when it is offline', () => {
    render(<Header isOnline={false} clxName="JSS 1" toolbar={<input aria-label="Search" />} />);
    screen.getByText('Offline');
    screen.getByRole('textbox', { name: 'Search' });
    expect(screen.queryByText(/Section/)).toBeNull();
  });

  it('toggles the view and marks the current one', () => {
    const setView = vi.fn();
    render(<Header view="grid" setView={setView} />);
    expect(screen.getByRole('button', { name: 'Grid view' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'List view' }));
    expect(setView).toHaveBeenCalledWith('list');
  });

  it.each([
    ['idle', {}, false],
    ['loading', { loading: true }, true],
    ['loading but explicitly enabled', { loading: true, disabled: false }, false],
    ['disabled', { disabled: true }, true],
  ])('the action button while %s', (_case, props, disabled) => {
    const onClick = vi.fn();
    render(<Header onClick={onClick} buttonTitle="Add Teacher" buttonText="Add Teacher" {...props} />);
    const button = screen.getByRole('button', { name: /Add Teacher/ });
    expect((button as HTMLButtonElement).disabled).toBe(disabled);
    fireEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(disabled ? 0 : 1);
    // The lightning icon stands in for a missing icon path, the spinner for it while busy.
    expect(screen.queryByText('⚡') === null).toBe(disabled);
  });

  it('shows no action button without a handler', () => {
    render(<Header title="Teachers" buttonText="Add" />);
    expect(screen.queryByRole('button')).toBeNull();
  });
});

describe('RangeFilter', () => {
  it('shows the chosen ends and reports a handle move as a range', () => {
    const onChange = vi.fn();
    render(<RangeFilter start={20} stop={100} onChange={onChange} label="Attendance Rate" />);
    screen.getByText('20');
    screen.getByText('100');
    const [low, high] = screen.getAllByRole('slider');
    expect([low.getAttribute('aria-valuemin'), high.getAttribute('aria-valuemax')]).toEqual(['0', '100']);
    fireEvent.keyDown(low, { key: 'ArrowRight', keyCode: 39 });
    expect(onChange).toHaveBeenLastCalledWith({ min: 21, max: 100 });
  });

  it('treats 0 as an absent end', () => {
    render(<RangeFilter min={0} max={0} start={0} stop={100} onChange={() => undefined} />);
    const [low] = screen.getAllByRole('slider');
    expect(low.getAttribute('aria-valuemax')).toBe('100');
  });
});

describe('Avatar', () => {
  it.each([
    ['ada', 'obi', 'AO'],
    ['ada', null, 'A'],
    [undefined, 'obi', 'O'],
    [null, null, ''],
  ])('%s %s → %j', (first, last, initials) => {
    expect(initialsOf(first, last)).toBe(initials);
  });

  it('shows the picture, or the initials at a third of the size', () => {
    const { rerender } = render(<Avatar firstName="ada" lastName="obi" image="http://127.0.0.1/a.png" size={32} />);
    const picture = screen.getByRole('img', { name: 'ada obi' }) as HTMLImageElement;
    expect([picture.tagName, picture.width]).toEqual(['IMG', 32]);
    rerender(<Avatar firstName="ada" lastName="obi" size={50} />);
    const box = screen.getByRole('img', { name: 'ada obi' });
    expect([box.textContent, box.style.width, box.style.fontSize]).toEqual(['AO', '50px', '16px']);
  });
});
