// The teacher's assignment list over the real SQL bridge: the counts strip and "Total" while pages of
// fifty load as the sentinel comes into view, the status filter, which cards may be deleted, grades
// kept offline, all-blank grades, and the submissions dialog's figures. The bridge helpers need
// Node's module URLs, so the document comes from jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { recordOf } from '@/core/data/testing/records';

const connection = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => connection.online }));

installNodeDocument();

/** The sentinel's observers, brought into view by the test. */
const observers = new Set<{ callback: IntersectionObserverCallback }>();
class FakeObserver {
  constructor(public callback: IntersectionObserverCallback) {}
  observe() {
    observers.add(this);
  }
  unobserve() {
    observers.delete(this);
  }
  disconnect() {
    observers.delete(this);
  }
}
Object.defineProperty(globalThis, 'IntersectionObserver', { value: FakeObserver, configurable: true });
const scrollToEnd = () =>
  observers.forEach((o) =>
    o.callback([{ isIntersecting: true } as IntersectionObserverEntry], o as unknown as IntersectionObserver),
  );

const { act, fireEvent, render, screen, waitFor, within } = await nodeTestingLibrary();

/**
 * Scrolls to the end until `count` cards show. The list may re-read its first page while its options
 * settle, which drops a page loaded just before; in the window the sentinel, still in view, asks again.
 */
const scrollUntilListed = (count: number) =>
  waitFor(() => {
    act(scrollToEnd);
    expect(cards()).toHaveLength(count);
  });
const { MemoryRouter } = await import('react-router-dom');
const { Provider } = await import('react-redux');
const { ApolloProvider } = await import('@apollo/client');
const { createAppStore } = await import('@/core/app/store/store');
const { teacherActions } = await import('@/core/app/store/teacherSlice');
const { createFakeServer } = await import('@/core/app/testing/fakeServer');
const { TeacherAssignments } = await import('./TeacherAssignments');

const bridge = useBridgeDatabase();
const teacherId = randomServerId();
const schoolId = randomServerId();
const sectionId = randomServerId();
const subjectId = randomServerId();
const [ada, ben] = [randomServerId(), randomServerId()];
const STATUSES = ['PUBLISHED', 'DRAFT', 'CLOSED', 'ARCHIVED'];
const DAY = 86_400_000;
const now = Date.now();
let records: DataRecord[] = [];
const title = (i: number) => `Work ${String(i).padStart(3, '0')}`;

beforeAll(async () => {
  await bridge.openUnlocked(DB, 'teacher');
  const classId = randomServerId();
  await DB.put('classes', { id: classId, name: 'JSS 1', classNum: 7, status: 'ACTIVE' }, false);
  await DB.put('class_sections', { id: sectionId, classId, section: 'A' }, false);
  await DB.put('subjects', { id: subjectId, name: 'Mathematics' }, false);
  for (const [id, firstName] of [
    [ada, 'Ada'],
    [ben, 'Ben'],
  ])
    await DB.put(
      'students',
      recordOf('students', { id, firstName, lastName: 'Obi', classId: sectionId, subjectIds: [subjectId] }),
      false,
    );
  // Newest first is Work 000: each fourth one published, every other published one overdue.
  records = Array.from({ length: 120 }, (_, i) => ({
    id: randomServerId(),
    title: title(i),
    schoolId,
    teacherId,
    classId: sectionId,
    subjectId,
    status: STATUSES[i % 4],
    dueDate: new Date(now + (i % 8 === 0 ? -2 : 3) * DAY).toISOString(),
    updatedAt: new Date(now - i * 60_000).toISOString(),
  }));
  records[1] = {
    ...records[1],
    totalPoints: 20,
    gradeEntries: [{ studentId: ada, score: 10, maxScore: 20, feedback: 'Fair', gradedAt: '2030-01-01T00:00:00.000Z' }],
    submissions: [
      { id: 's1', studentId: ada, status: 'graded', isLate: false, submittedAt: '2030-01-01T00:00:00.000Z' },
      { id: 's2', studentId: ben, status: 'PENDING' },
    ],
  };
  await DB.bulkPut('assignments', records, false);
});
afterAll(() => DB.close());

/** The notice the page last set. */
let shownNotice = () => '';

function renderPage() {
  const { store } = createAppStore({
    writer: { put: async () => undefined, bulkPut: async () => undefined, putTeacher: async () => undefined },
    clearDerivedKey: () => undefined,
  });
  store.dispatch(teacherActions.setTeacher({ id: teacherId, schoolId, subjects: [] }));
  shownNotice = () => store.getState().notification.message;
  return render(
    <ApolloProvider client={createFakeServer().client}>
      <Provider store={store}>
        <MemoryRouter>
          <TeacherAssignments />
        </MemoryRouter>
      </Provider>
    </ApolloProvider>,
  );
}

const figure = (name: string) => within(screen.getByRole('group', { name })).getByText(/^\d+$/).textContent;
const cards = () => screen.queryAllByRole('article');
const card = (i: number) => screen.getByRole('article', { name: title(i) });

describe('the list', () => {
  it('reads "Total" 120 from the start while pages of fifty load, counting what is loaded', async () => {
    const view = renderPage();
    await waitFor(() => expect(cards()).toHaveLength(50));
    expect(figure('Total')).toBe('120');
    expect([figure('Published'), figure('Draft'), figure('Overdue')]).toEqual(['13', '13', '7']);
    await scrollUntilListed(100);
    await scrollUntilListed(120);
    expect([figure('Total'), figure('Published'), figure('Draft'), figure('Overdue')]).toEqual([
      '120',
      '30',
      '30',
      '15',
    ]);
    view.unmount();
  });

  it('lists only closed assignments under "Closed"', async () => {
    const view = renderPage();
    await waitFor(() => expect(cards()).toHaveLength(50));
    fireEvent.change(screen.getByLabelText('Status'), { target: { value: 'CLOSED' } });
    await waitFor(() => expect(cards()).toHaveLength(30));
    for (const c of cards()) within(c).getByText('Closed');
    view.unmount();
  });

  it.each([
    ['PUBLISHED', 0, false],
    ['DRAFT', 1, true],
    ['CLOSED', 2, true],
    ['ARCHIVED', 3, false],
  ])('offers "Delete" on a %s card: %s', async (_, i, offered) => {
    const view = renderPage();
    await waitFor(() => expect(cards()).toHaveLength(50));
    expect(within(card(i)).queryByRole('button', { name: 'Delete' }) !== null).toBe(offered);
    view.unmount();
  });
});

describe('the dialogs', () => {
  const openOn = async (i: number, button: string) => {
    await waitFor(() => expect(cards()).toHaveLength(50));
    fireEvent.click(within(card(i)).getByRole('button', { name: button }));
  };

  it('works out the submissions’ figures over the class', async () => {
    const view = renderPage();
    await openOn(1, 'Submissions');
    const dialog = await screen.findByRole('dialog', { name: 'Submissions' });
    const shown = (name: string) => within(dialog).getByRole('group', { name }).querySelector('strong')!.textContent;
    expect([shown('Students'), shown('Submitted'), shown('Graded'), shown('Avg Score')]).toEqual([
      '2',
      '1',
      '1',
      '50%',
    ]);
    view.unmount();
  });

  it('does nothing with every score blank, refuses one above the total, and offline replaces a student’s mark and stamps a new one', async () => {
    connection.online = false;
    const view = renderPage();
    await openOn(1, 'Grade');
    const dialog = await screen.findByRole('dialog', { name: 'Grades' });
    const score = (name: string) => within(dialog).getByLabelText(`Score of ${name} Obi`);
    fireEvent.change(score('Ada'), { target: { value: '' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save Grades' }));
    expect(screen.getByRole('dialog', { name: 'Grades' })).toBeTruthy();
    expect(await DB.getPendingChanges('assignments')).toEqual([]);

    // A score above the assignment's 20 points is refused here: offline nothing else would catch it.
    fireEvent.change(score('Ada'), { target: { value: '25' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save Grades' }));
    expect(within(dialog).getByRole('alert').textContent).toBe('Each score must be from 0 to 20.');
    expect(await DB.getPendingChanges('assignments')).toEqual([]);

    fireEvent.change(score('Ada'), { target: { value: '18' } });
    fireEvent.change(score('Ben'), { target: { value: '12' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save Grades' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Grades' })).toBeNull());
    const stored = (await DB.get('assignments', String(records[1].id))) as unknown as {
      gradeEntries: Array<Record<string, unknown>>;
    };
    expect(stored.gradeEntries).toEqual([
      { studentId: ada, score: 18, maxScore: 20, feedback: 'Fair', gradedAt: '2030-01-01T00:00:00.000Z' },
      { studentId: ben, score: 12, maxScore: 20, gradedAt: expect.any(String) },
    ]);
    expect(Date.parse(String(stored.gradeEntries[1].gradedAt))).toBeGreaterThanOrEqual(now);
    expect(await DB.getPendingChanges('assignments')).toHaveLength(1);
    // The waiting is told first, then the outcome.
    expect(shownNotice()).toBe('2 grade(s) saved');
    connection.online = true;
    view.unmount();
  });
});
