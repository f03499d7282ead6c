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

  // The questions the help centre is known by; a topic given is the one the question belongs to.
  it.each([
    ['admin', 'getting-started', 'How do I set up my school for the first time?'],
    ['admin', 'getting-started', 'How do I start a new academic year?'],
    ['admin', 'students', 'How do I move a student to a different class?'],
    ['admin', 'students', "What's the difference between deactivating and deleting a student?"],
    ['admin', 'parents', "How does a parent get access to their child's records?"],
    ['admin', 'parents', "A parent says they can't see the report card. Why?"],
    ['admin', 'staff', 'A teacher signed up on their own. How do I approve them?'],
    ['admin', 'staff', 'What does each staff permission open?'],
    ['admin', 'timetable', 'How does a class timetable get built and approved?'],
    ['admin', 'timetable', 'What happens when a teacher misses a lesson?'],
    ['admin', 'curriculum', 'How do I review and approve a scheme of work?'],
    ['admin', 'curriculum', 'What is a scheme of work conflict?'],
    ['admin', 'attendance', 'How does staff attendance tracking work?'],
    ['admin', 'attendance', 'When do parents get a text about an absence?'],
    ['admin', 'exams', "What's the relationship between an Exam, an Exam Type, and Questions?"],
    ['admin', 'exams', "How do I monitor an exam while it's running?"],
    ['admin', 'reports', "What's the difference between Weekly, Mid-Term, and Terminal reports?"],
    ['admin', 'reports', 'What is the Accountability Ledger?'],
    ['admin', 'awards', 'How are award recommendations generated?'],
    ['admin', 'awards', 'How does voting work?'],
    ['admin', 'engagement', 'What are Student Points?'],
    ['admin', 'engagement', 'How do houses and the House Cup work?'],
    ['admin', 'finance', "How do I set this term's fees?"],
    ['admin', 'finance', 'How do I correct a payment that was recorded wrongly?'],
    ['admin', 'facilities', 'How do I manage library book loans?'],
    ['admin', 'facilities', 'How do I allocate hostel rooms?'],
    ['admin', 'website', 'How do I link my school to its website?'],
    ['admin', 'website', 'Where do admission enquiries and contact messages from the website go?'],
    ['admin', 'sports', 'How do I set up an interhouse sports meet?'],
    ['admin', 'sports', 'How do I show the scores on a projector or TV?'],
    ['admin', 'settings', 'What does Security & Privacy control?'],
    ['admin', 'settings', 'How do I back up and restore our data?'],
    ['admin', 'sync', 'What happens if two people edit the same record while offline?'],
    ['admin', 'sync', 'What is the Sync Centre?'],
    ['teacher', 'attendance', 'How do I sign in for the day?'],
    ['teacher', 'attendance', 'Why was I marked late?'],
    ['teacher', 'lessons', 'How do I write my scheme of work?'],
    ['teacher', 'lessons', 'Can I upload my lesson notes as a PDF or Word file?'],
    ['teacher', 'class', "I'm a class teacher. What can I do for my class?"],
    ['teacher', 'class', 'How do I build my class timetable?'],
    ['teacher', 'cass', 'How do I enter CASS scores?'],
    ['teacher', 'cass', 'Why are some CASS rows read-only?'],
    ['teacher', 'schedule', 'How do I check in to a lesson?'],
    ['teacher', 'schedule', 'I have been asked to cover a lesson. What do I do?'],
    ['teacher', 'assignments', 'How do I publish an assignment so students can see it?'],
    ['teacher', 'assignments', 'Can I bulk-grade an assignment?'],
    ['teacher', 'questions', "What's the difference between a Draft and Submitted question?"],
    ['teacher', 'questions', 'Can I paste questions from Microsoft Word?'],
    ['teacher', 'sports', "How do I enter an event's results as a sports official?"],
    ['teacher', 'offline', 'What does the offline badge mean?'],
    ['teacher', 'offline', 'How do backups work on my computer?'],
    ['teacher', 'account', 'How do I change my password?'],
    ['teacher', 'account', 'What is the Admin entry in my sidebar?'],
    ['admin', '', 'A change says “Sync conflict” or failed. What do I do?'],
    ['admin', '', 'Is my data encrypted?'],
    ['admin', '', 'How do missing, absent and excused CASS scores count?'],
    ['admin', '', 'How do I force a manual sync?'],
    ['teacher', '', "I'm locked out after being idle — what happened?"],
    ['teacher', '', 'How do I add my signature?'],
    ['teacher', '', 'My change shows as unsynced for a long time — what should I do?'],
  ] as const)('the %s help holds, under %j, the question %j', (who, category, question) => {
    const entry = (who === 'admin' ? adminFaq : teacherFaq).find((e) => e.q === question);
    expect(entry).toBeDefined();
    if (category) expect(entry?.category).toBe(category);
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
