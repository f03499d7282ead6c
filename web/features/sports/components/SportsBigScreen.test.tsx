// @vitest-environment jsdom
import { act, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SportsMeet } from '../api/sportsTypes';
import { openMeetScreen } from '../testing/openMeetScreen';
import { athlete, eventOf, house, meetOf, standing } from '../testing/sportsFactories';
import { SportsBigScreen, SLIDE_PERIOD_MS } from './SportsBigScreen';
import { SportsMeetScoreboard } from './SportsMeetScoreboard';

const NAMES = ['Red', 'Blue', 'Green', 'Gold', 'Violet', 'White', 'Black', 'Orange', 'Pink'];
const nine = NAMES.map((name, i) => standing(house(name, { id: `h${i}` }), 90 - i * 10, i + 1));
const red = nine[0].house;
const ada = athlete('Ada Obi', red);
const racing = eventOf({
  name: 'Relay',
  status: 'IN_PROGRESS',
  results: [{ id: 'r1', entryId: 'e1', position: 4, value: 61.5, pointsEarned: 0, medal: null, athlete: ada }],
});

async function openScreen(meet: SportsMeet) {
  // Only the rotation's interval is faked, so the fake server still answers.
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  const rig = openMeetScreen(<SportsBigScreen />, () => meet);
  await screen.findByRole('heading', { name: meet.name });
  return rig;
}
const slideTitle = () => screen.getAllByRole('heading', { level: 2 })[0].textContent;
const tick = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

afterEach(() => {
  vi.useRealTimers();
  // Shared by every test file of this worker: put the page's full-screen service back as it was.
  delete (HTMLElement.prototype as Partial<HTMLElement>).requestFullscreen;
  delete (document as Partial<Document> & { fullscreenElement?: unknown }).fullscreenElement;
});

describe('SportsBigScreen', () => {
  it('turns over every 12 seconds between two slides without results, and stops while paused', async () => {
    await openScreen(meetOf({ standings: nine.slice(0, 2), status: 'LIVE', eventCount: 8, completedEventCount: 3 }));
    screen.getByText(/Live\s*3 of 8 events completed/);
    expect(slideTitle()).toBe('House standings');
    tick(SLIDE_PERIOD_MS - 1);
    expect(slideTitle()).toBe('House standings');
    tick(1);
    expect(slideTitle()).toBe('Medal table');
    tick(SLIDE_PERIOD_MS);
    expect(slideTitle()).toBe('House standings');

    fireEvent.click(screen.getByRole('button', { name: 'Pause' }));
    tick(SLIDE_PERIOD_MS * 3);
    expect(slideTitle()).toBe('House standings');
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(slideTitle()).toBe('Medal table');
    fireEvent.click(screen.getByRole('button', { name: 'Resume' }));
    tick(SLIDE_PERIOD_MS);
    expect(slideTitle()).toBe('House standings');
  });

  it('shows the first 8 of nine houses and a third slide for the event being run, with no "+0"', async () => {
    await openScreen(meetOf({ standings: nine, events: [racing] }));
    expect(within(screen.getByRole('region', { name: 'House standings' })).getAllByRole('row')).toHaveLength(1 + 8);
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    const row = within(screen.getByRole('region', { name: 'Relay · Open' })).getAllByRole('row')[1];
    expect(row.textContent).toBe('4thAda Obi Red1:01.50');
  });

  it('follows the full-screen state however it changes, and ignores a refused request', async () => {
    await openScreen(meetOf({ standings: nine.slice(0, 2) }));
    const refuse = vi.fn(() => Promise.reject(new Error('denied')));
    HTMLElement.prototype.requestFullscreen = refuse;
    fireEvent.click(screen.getByRole('button', { name: 'Full screen' }));
    expect(refuse).toHaveBeenCalledOnce();
    screen.getByRole('button', { name: 'Full screen' });

    const element = screen.getByLabelText('Big screen');
    Object.defineProperty(document, 'fullscreenElement', { configurable: true, value: element });
    act(() => void document.dispatchEvent(new Event('fullscreenchange')));
    screen.getByRole('button', { name: 'Exit full screen' });
    Object.defineProperty(document, 'fullscreenElement', { configurable: true, value: null });
    act(() => void document.dispatchEvent(new Event('fullscreenchange')));
    screen.getByRole('button', { name: 'Full screen' });
  });
});

describe('SportsMeetScoreboard', () => {
  it('lists all nine houses and a result without points shows no "+0"', async () => {
    openMeetScreen(<SportsMeetScoreboard />, () => meetOf({ standings: nine, events: [racing] }));
    const standings = await screen.findByRole('region', { name: 'House standings' });
    expect(within(standings).getAllByRole('row')).toHaveLength(1 + 9);
    screen.getByRole('tab', { name: 'Results (1)' });
    const card = screen.getByRole('region', { name: 'Relay · Open' });
    expect(card.textContent).toContain('4th');
    expect(card.textContent).not.toContain('+0');
    fireEvent.click(screen.getByRole('tab', { name: 'Still to come (0)' }));
    screen.getByText('Nothing left to run.');
  });
});
