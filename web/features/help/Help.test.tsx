// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setSchool } from '@/core/app/store/schoolSlice';
import { adminFaq } from './content/adminFaq';
import { adminHelpTopics } from './content/adminHelpTopics';
import { teacherFaq } from './content/teacherFaq';
import { teacherHelpTopics } from './content/teacherHelpTopics';
import { filterHelp, topicCounts } from './filterHelp';

const online = vi.hoisted(() => ({ value: true }));
const server = vi.hoisted(() => ({ mutate: vi.fn() }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));
vi.mock('@/core/sync/apolloClient', () => ({ apolloClient: { mutate: (o: unknown) => server.mutate(o) } }));

const { Help } = await import('./Help');
const { TeacherHelp } = await import('./TeacherHelp');
const { StaffHelp } = await import('./StaffHelp');

const PAGES = { admin: <Help />, teacher: <TeacherHelp />, staff: <StaffHelp /> };

function renderHelp(page: keyof typeof PAGES = 'admin') {
  const { store } = createAppStore({
    writer: { put: async () => {}, bulkPut: async () => {}, putTeacher: async () => {} } as never,
    clearDerivedKey: () => {},
  });
  store.dispatch(setSchool({ id: 'a'.repeat(24), name: 'green hill' }));
  render(
    <Provider store={store}>
      <MemoryRouter initialEntries={['/help']}>
        <Routes>
          <Route path="/help" element={PAGES[page]} />
          <Route path="*" element={<p>navigated away</p>} />
        </Routes>
      </MemoryRouter>
    </Provider>,
  );
  return { toast: () => store.getState().notification.message };
}
const search = (text: string) => fireEvent.change(screen.getByLabelText('Search help'), { target: { value: text } });
const results = () => within(screen.getByLabelText('Help results'));
const topicButton = (label: RegExp) =>
  within(screen.getByRole('navigation', { name: 'Topics' })).getByRole('button', { name: label });
const badge = (label: RegExp) => within(topicButton(label)).getByText(/^\d+$/).textContent;

beforeEach(() => {
  vi.clearAllMocks();
  online.value = true;
});
afterEach(cleanup);

describe('content', () => {
  const admin: Record<string, number> = {
    all: 207,
    'getting-started': 10,
    students: 7,
    parents: 6,
    staff: 18,
    timetable: 11,
    curriculum: 18,
    attendance: 15,
    exams: 14,
    reports: 31,
    awards: 3,
    engagement: 9,
    finance: 10,
    facilities: 7,
    website: 10,
    sports: 10,
    settings: 13,
    sync: 15,
  };
  const teacher: Record<string, number> = {
    all: 75,
    attendance: 5,
    lessons: 13,
    class: 9,
    cass: 6,
    schedule: 6,
    assignments: 4,
    questions: 9,
    sports: 4,
    offline: 11,
    account: 8,
  };

  it.each([
    ['administrator', adminFaq, adminHelpTopics, admin],
    ['teacher', teacherFaq, teacherHelpTopics, teacher],
  ] as const)('the %s topics hold their counts, with unique ids and questions', (_who, faq, topics, expected) => {
    expect(topicCounts(faq)).toEqual(expected);
    expect(topics.map((t) => t.id)).toEqual(Object.keys(expected));
    expect(new Set(faq.map((e) => e.id)).size).toBe(faq.length);
    expect(new Set(faq.map((e) => e.q)).size).toBe(faq.length);
  });

  it('groups "All topics" by where each topic first stands in the list, not by the topic list', () => {
    const entries = [
      { id: 1, category: 'b', q: 'q1', a: 'a' },
      { id: 2, category: 'a', q: 'q2', a: 'a' },
      { id: 3, category: 'b', q: 'q3', a: 'a' },
    ];
    expect(filterHelp(entries, 'all', '').map((g) => [g.category, g.entries.map((e) => e.id)])).toEqual([
      ['b', [1, 3]],
      ['a', [2]],
    ]);
  });
});

describe('search', () => {
  it('finds "REPORT CARD" in lower-case text and marks each occurrence in its own case', () => {
    renderHelp();
    search('REPORT CARD');
    const marks = [...document.querySelectorAll('mark')].map((m) => m.textContent);
    expect(marks.length).toBeGreaterThan(0);
    expect(marks.every((m) => m?.toLowerCase() === 'report card')).toBe(true);
    expect(marks).toContain('report card');
  });

  it('searches "(a+" literally without failing', () => {
    renderHelp();
    search('(a+');
    expect(results().getByText('No results for "(a+"')).toBeTruthy();
  });

  it('shows HTML typed in the search as text', () => {
    renderHelp();
    search('<img src=x onerror=alert(1)>');
    expect(document.querySelector('img')).toBeNull();
    expect(results().getByText('No results for "<img src=x onerror=alert(1)>"')).toBeTruthy();
  });

  it('keeps the full badge count of a topic whose entries the query hides', () => {
    renderHelp();
    search('geofencing');
    fireEvent.click(topicButton(/^Reports/));
    expect(results().getByText(/No results for/)).toBeTruthy();
    expect(badge(/^Reports/)).toBe('31');
  });

  it('keeps an open entry open while a query still shows it', () => {
    renderHelp();
    const question = results().getByRole('button', { name: 'What is the Sync Centre?' });
    fireEvent.click(question);
    expect(question.getAttribute('aria-expanded')).toBe('true');
    search('sync centre');
    // The marks split the question's text, so find the button by its text.
    const again = results()
      .getAllByRole('button')
      .find((b) => b.textContent === 'What is the Sync Centre?');
    expect(again?.getAttribute('aria-expanded')).toBe('true');
  });

  it('marks only occurrences followed by a space for a query with a trailing space', () => {
    renderHelp();
    fireEvent.click(topicButton(/^Offline & Sync/));
    search('sync ');
    const marks = [...document.querySelectorAll('mark')].map((m) => m.textContent);
    expect(marks.length).toBeGreaterThan(0);
    expect(marks.every((m) => m?.toLowerCase() === 'sync ')).toBe(true);
  });
});

describe('pages', () => {
  it.each([
    ['admin', 'Sync Centre'],
    ['teacher', 'My Attendance'],
    ['staff', 'Duties'],
  ] as const)("the %s page's quick link %s navigates", (page, link) => {
    renderHelp(page);
    fireEvent.click(screen.getByRole('button', { name: link }));
    expect(screen.getByText('navigated away')).toBeTruthy();
  });

  it('refuses a subject of spaces and cannot send offline', () => {
    const { toast } = renderHelp();
    fireEvent.change(screen.getByPlaceholderText('Brief summary of your issue'), { target: { value: '   ' } });
    fireEvent.change(screen.getByPlaceholderText(/Describe what happened/), { target: { value: 'Hello' } });
    fireEvent.click(screen.getByRole('button', { name: /Send message/ }));
    expect(toast()).toBe('Please fill in both a subject and a message');
    expect(server.mutate).not.toHaveBeenCalled();
    cleanup();
    online.value = false;
    renderHelp();
    expect((screen.getByRole('button', { name: /Send message/ }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(/Offline — search still works/)).toBeTruthy();
  });

  it('sends a support request and says so', async () => {
    server.mutate.mockResolvedValue({ data: { submitFeedback: { id: 'a'.repeat(24) } } });
    const { toast } = renderHelp();
    fireEvent.change(screen.getByPlaceholderText('Brief summary of your issue'), { target: { value: ' Reports ' } });
    fireEvent.change(screen.getByPlaceholderText(/Describe what happened/), { target: { value: ' Blank page ' } });
    fireEvent.click(screen.getByRole('button', { name: /Send message/ }));
    await screen.findByRole('button', { name: /Sent/ });
    expect(server.mutate.mock.calls[0][0].variables.input).toEqual({
      id: 'a'.repeat(24),
      category: 'SUPPORT',
      subject: 'Reports',
      message: 'Blank page',
    });
    expect(toast()).toBe('Your message has been sent to the Mirevald team.');
  });
});
