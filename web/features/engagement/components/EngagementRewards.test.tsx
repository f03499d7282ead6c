// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';

vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: [{ id: 'cs-1', section: 'A', class: { name: 'JSS 1' } }], loading: false }),
}));

const { EngagementChallenges } = await import('./EngagementChallenges');
const { EngagementXpEvents } = await import('./EngagementXpEvents');
const { EngagementBadges } = await import('./EngagementBadges');
const { EngagementPrizes } = await import('./EngagementPrizes');
const { EngagementFacts } = await import('./EngagementFacts');

afterEach(cleanup);

function open(screenElement: JSX.Element, handlers: Record<string, OperationHandler>) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, '/admin/engagement', (store) =>
    store.dispatch(schoolActions.setSchool({ id: 'school-1' })),
  );
  render(tree.wrap(screenElement));
  const sent = (name: string) => server.calls.filter((c) => c.name === name).at(-1)?.variables;
  return { server, sent, toast: () => tree.store.getState().notification };
}

const houses = (list: Array<{ id: string; name: string }>) => () => ({
  schoolHouses: list.map((h) => ({ ...h, color: null, motto: null })),
  houseStandings: [],
});

describe('EngagementChallenges', () => {
  it('sends no activity for an XP goal and empty lists for the whole school, and keeps the form on a refusal', async () => {
    let server: 'silent' | 'refuses' | 'saves' = 'silent';
    const { sent, toast } = open(<EngagementChallenges />, {
      GetSchoolChallenges: () => ({ schoolChallenges: [] }),
      GetSchoolHouses: houses([{ id: 'h1', name: 'Red' }]),
      CreateSchoolChallenge: (v) => {
        if (server === 'silent') return null;
        if (server === 'refuses') throw new Error('The reward must be a whole number from 1 to 200.');
        return { createSchoolChallenge: { id: 'c1', ...(v.input as object) } };
      },
    });
    expect(await screen.findByText('No challenges yet.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'New challenge' }));
    const form = within(screen.getByRole('region', { name: 'New challenge' }));
    fireEvent.change(form.getByRole('textbox', { name: 'Title' }), { target: { value: 'Class race' } });
    fireEvent.change(form.getByRole('combobox', { name: 'Goal' }), { target: { value: 'XP' } });
    expect(form.queryByRole('combobox', { name: 'Activity' })).toBeNull();
    fireEvent.change(form.getByRole('combobox', { name: "Who it's for" }), { target: { value: 'CLASS' } });
    fireEvent.click(form.getByRole('checkbox', { name: 'JSS 1 A' }));
    fireEvent.change(form.getByRole('combobox', { name: "Who it's for" }), { target: { value: 'SCHOOL' } });
    fireEvent.change(form.getByRole('spinbutton', { name: 'Reward (XP)' }), { target: { value: '201' } });
    // An answer without the saved record and without a reason still says the save failed.
    fireEvent.click(form.getByRole('button', { name: 'Save challenge' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'error', message: 'Something went wrong.' }));
    server = 'refuses';
    fireEvent.click(form.getByRole('button', { name: 'Save challenge' }));
    await waitFor(() =>
      expect(toast()).toMatchObject({ result: 'error', message: expect.stringContaining('1 to 200') }),
    );
    expect(screen.getByRole('region', { name: 'New challenge' })).toBeTruthy();
    expect(sent('CreateSchoolChallenge')).toMatchObject({
      input: { metric: 'XP', action: null, reward: 201, audience: { type: 'SCHOOL', classSections: [], houses: [] } },
    });
    server = 'saves';
    fireEvent.click(form.getByRole('button', { name: 'Save challenge' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Challenge created.' }));
    expect(screen.queryByRole('region', { name: 'New challenge' })).toBeNull();
  });

  it('offers no houses before there are any, and lists a team goal', async () => {
    const teamGoal = {
      id: 'c1',
      title: 'House race',
      description: '',
      metric: 'XP',
      action: null,
      target: 500,
      reward: 50,
      startDay: '2000-01-01',
      endDay: '2000-01-14',
      audience: { type: 'HOUSE', classSections: [], houses: ['h1', 'h2'] },
      isPublished: true,
      completions: 12,
      mode: 'TEAM',
      teamsCompleted: 1,
      createdAt: null,
    };
    open(<EngagementChallenges />, {
      GetSchoolChallenges: () => ({ schoolChallenges: [teamGoal] }),
      GetSchoolHouses: houses([]),
    });
    const row = await screen.findByRole('row', { name: /House race/ });
    expect(row.textContent).toMatch(/Ended.*Team goal.*Earn 500 XP · 2000-01-01 → 2000-01-14/);
    expect(row.textContent).toContain('2 house(s)');
    expect(row.textContent).toContain('1 team(s) · 12 students paid');
    fireEvent.click(screen.getByRole('button', { name: 'New challenge' }));
    const option = screen.getByRole('option', { name: 'Some houses (add houses first)' }) as HTMLOptionElement;
    expect(option.disabled).toBe(true);
  });
});

describe('EngagementXpEvents', () => {
  it('lists an event without ticked activities as all learning and asks before deleting', async () => {
    const event = {
      id: 'e1',
      title: 'Book Week',
      multiplier: 2,
      actions: [],
      startDay: '2000-01-01',
      endDay: '2999-01-01',
      createdAt: null,
    };
    const { toast } = open(<EngagementXpEvents />, {
      GetXpEvents: () => ({ xpEvents: [event] }),
      DeleteXpEvent: () => ({ deleteXpEvent: true }),
    });
    const row = await screen.findByRole('row', { name: /Book Week/ });
    expect(row.textContent).toMatch(/Running.*2×.*All learning/);
    fireEvent.click(within(row).getByRole('button', { name: 'Delete' }));
    expect(screen.getByText('"Book Week" will stop. Points already earned are kept.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Event deleted.' }));
  });
});

describe('EngagementBadges', () => {
  const setup = {
    builtIn: [{ key: 'BOOKWORM', title: 'Bookworm', description: 'Finished 25 books.', icon: 'ribbon', award: null }],
    schoolBadges: [
      { id: 'b1', title: 'Reader', description: '', icon: 'no-such-icon', metric: 'books', target: 5, award: 'gone' },
    ],
    metrics: [{ key: 'books', label: 'Books finished' }],
    icons: ['star-circle', 'trophy'],
  };

  it('without student awards, shows the notice and disables the built-in selects', async () => {
    open(<EngagementBadges />, {
      GetBadgeSetup: () => ({ badgeSetup: setup }),
      GetStudentAwardsForBadges: () => ({ awards: { items: [] } }),
    });
    expect(
      await screen.findByText('To give an award with a badge, first create a student award in Awards.'),
    ).toBeTruthy();
    expect((screen.getByRole('combobox', { name: 'Award given by Bookworm' }) as HTMLSelectElement).disabled).toBe(
      true,
    );
    expect(screen.getByRole('row', { name: /Reader/ }).textContent).toMatch(/Books finished: 5.*An award/);
  });

  it('links a built-in badge and shows the answer as the setup', async () => {
    const { sent, toast } = open(<EngagementBadges />, {
      GetBadgeSetup: () => ({ badgeSetup: setup }),
      GetStudentAwardsForBadges: () => ({ awards: { items: [{ id: 'a1', title: 'Best Attendance' }] } }),
      SetBadgeAward: (v) => ({ setBadgeAward: { ...setup, builtIn: [{ ...setup.builtIn[0], award: v.awardId }] } }),
    });
    const select = (await screen.findByRole('combobox', { name: 'Award given by Bookworm' })) as HTMLSelectElement;
    await waitFor(() => expect(select.disabled).toBe(false));
    fireEvent.change(select, { target: { value: 'a1' } });
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Award linked.' }));
    expect(sent('GetStudentAwardsForBadges')).toEqual({
      input: { school: 'school-1', applicableTo: 'STUDENT', isActive: true, limit: 200 },
    });
    expect(sent('SetBadgeAward')).toMatchObject({ badgeKey: 'BOOKWORM', awardId: 'a1' });
    expect(select.value).toBe('a1');
  });
});

describe('EngagementPrizes', () => {
  const request = {
    id: 'r1',
    prizeId: 'p1',
    title: 'Lunch with the principal',
    cost: 200,
    status: 'PENDING',
    note: null,
    createdAt: '2026-03-01T09:00:00Z',
    handledAt: null,
    studentId: 's1',
    studentName: 'Ada Obi',
  };

  it('saves an empty "How many to give" as no limit and cancels a request with the coins returned', async () => {
    const prizes: unknown[] = [];
    const { sent, toast } = open(<EngagementPrizes />, {
      GetShopPrizes: () => ({ shopPrizes: prizes }),
      GetPrizeRequests: (v) => ({ prizeRequests: v.status === 'PENDING' ? [request] : [] }),
      CreateShopPrize: (v) => {
        const prize = { id: 'p1', pending: 1, fulfilled: 0, ...(v.input as object) };
        prizes.push(prize);
        return { createShopPrize: prize };
      },
      CancelPrizeRequest: () => ({ cancelPrizeRequest: { ...request, status: 'CANCELLED' } }),
    });
    expect(await screen.findByText('No prizes yet.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'New prize' }));
    const form = within(screen.getByRole('region', { name: 'New prize' }));
    fireEvent.change(form.getByRole('textbox', { name: 'Name' }), { target: { value: 'Lunch with the principal' } });
    fireEvent.click(form.getByRole('button', { name: 'Save prize' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Prize added.' }));
    expect(sent('CreateShopPrize')).toMatchObject({
      input: { cost: 200, stock: null, maxPerStudent: 1, isActive: true },
    });
    const shop = within(screen.getByRole('region', { name: 'In the shop' }));
    expect((await shop.findByRole('row', { name: /Lunch/ })).textContent).toContain('No limit');

    const row = within(screen.getByRole('region', { name: 'Requests' })).getByRole('row', { name: /Ada Obi/ });
    fireEvent.click(within(row).getByRole('button', { name: 'Cancel' }));
    expect(screen.getByText('Ada Obi gets their 200 coins back.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Cancelled — 200 coins returned to Ada Obi.' }));
    expect(sent('CancelPrizeRequest')).toEqual({ schoolId: 'school-1', id: 'r1' });

    fireEvent.click(screen.getByRole('button', { name: 'Collected' }));
    expect(await screen.findByText('Nothing here.')).toBeTruthy();
    expect(sent('GetPrizeRequests')).toMatchObject({ status: 'FULFILLED' });
  });
});

describe('EngagementFacts', () => {
  const fact = (id: string, overrides: object) => ({
    id,
    statement: `Statement ${id}`,
    isTrue: true,
    explanation: '',
    level: null,
    isPublished: true,
    isPublic: true,
    createdAt: null,
    ...overrides,
  });

  it('lists levels and waiting statements, and publishes without touching sharing', async () => {
    const { sent } = open(<EngagementFacts />, {
      GetSchoolFacts: () => ({
        schoolFacts: [fact('f1', { level: 2 }), fact('f2', { isPublished: false, isPublic: false, isTrue: false })],
      }),
      SetSchoolFactPublished: (v) => ({ setSchoolFactPublished: fact(String(v.id), {}) }),
    });
    const first = await screen.findByRole('row', { name: /Statement f1/ });
    expect(first.textContent).toMatch(/Fact.*Grades 4–6.*Live.*Other schools too/);
    const second = screen.getByRole('row', { name: /Statement f2/ });
    expect(second.textContent).toMatch(/Fiction.*Everyone.*Waiting.*This school only/);
    expect(screen.getByText('1 waiting')).toBeTruthy();
    fireEvent.click(within(second).getByRole('button', { name: 'Publish' }));
    await waitFor(() =>
      expect(sent('SetSchoolFactPublished')).toEqual({ schoolId: 'school-1', id: 'f2', isPublished: true }),
    );
    fireEvent.click(within(second).getByRole('button', { name: 'Share' }));
    await waitFor(() =>
      expect(sent('SetSchoolFactPublished')).toEqual({
        schoolId: 'school-1',
        id: 'f2',
        isPublished: false,
        isPublic: true,
      }),
    );
  });

  it('adds a statement only once it has text', async () => {
    open(<EngagementFacts />, { GetSchoolFacts: () => ({ schoolFacts: [] }) });
    expect(await screen.findByText('No statements yet.')).toBeTruthy();
    const add = screen.getByRole('button', { name: 'Add statement' }) as HTMLButtonElement;
    fireEvent.change(screen.getByRole('textbox', { name: 'Statement' }), { target: { value: '   ' } });
    expect(add.disabled).toBe(true);
    expect(
      (screen.getByRole('checkbox', { name: 'Share with students in other schools' }) as HTMLInputElement).checked,
    ).toBe(true);
  });
});
