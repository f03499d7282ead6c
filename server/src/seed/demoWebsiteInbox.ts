import { DAY_MS } from '@qen/contract';
import { currentTerm, live } from '../shared/schoolDay.js';
import { seedResultPinBatch } from '../features/website/resultPins.js';
import { createSubmission, updateSubmission, type SubmissionStatus } from '../features/website/siteSubmissions.js';
import { setWebsiteVisibility } from '../features/website/websiteItems.js';
import type { Storage } from '../storage/db.js';

/** The events the demo site shows, by title; the calendar has them every year. */
const SHOWN_EVENTS = ['Inter-house sports day', 'Science and arts fair', 'Graduation and prize-giving day'];

type Form = Record<string, string>;

/** The inbox, oldest first: [days ago, status, note, form]. Three are still NEW. */
const SUBMISSIONS: Array<[number, SubmissionStatus, string, Form]> = [
  [
    40,
    'ADMITTED',
    'Passed the entrance exam. Starts JSS 1 A.',
    admission('Mrs Ngozi Eze', 'Chidera', 'Eze', 'JSS 1', 'F'),
  ],
  [37, 'CONTACTED', '', contact('Mr Femi Adeyemi', 'School bus routes', 'Does the school bus pass through Ogba?')],
  [34, 'DECLINED', 'No space in SS 2 this session.', admission('Mr Ibrahim Musa', 'Aisha', 'Musa', 'SS 2', 'F')],
  [31, 'ARCHIVED', '', contact('Blessing Okon', '', 'Thank you for a wonderful carol service!')],
  [27, 'CONTACTED', 'Invited for the exam on Saturday.', admission('Dr Tolu Bello', 'Daniel', 'Bello', 'JSS 1', 'M')],
  [24, 'ADMITTED', 'Transfer papers received.', admission('Mrs Grace Akpan', 'Emmanuel', 'Akpan', 'JSS 2', 'M')],
  [
    20,
    'CONTACTED',
    '',
    contact('Mr Kunle Ogun', 'Fees for JSS 1', 'Could you send the fee schedule for new students?'),
  ],
  [17, 'ARCHIVED', 'Duplicate of an earlier message.', contact('Mr Kunle Ogun', 'Fees', 'Please send the fees.')],
  [14, 'CONTACTED', 'Called back; visiting next week.', admission('Mrs Funmi Lawal', 'Tobi', 'Lawal', 'JSS 1', 'M')],
  [11, 'DECLINED', 'Over age for JSS 1.', admission('Mr Obi Nwosu', 'Kelechi', 'Nwosu', 'JSS 1', 'M')],
  [8, 'CONTACTED', '', contact('Alhaja Ramota Sule', 'PTA meeting', 'Is the PTA meeting still on for this month?')],
  [5, 'ADMITTED', '', admission('Mrs Ada Obi', 'Chiamaka', 'Obi', 'JSS 3', 'F')],
  [3, 'NEW', '', admission('Mr Yusuf Bello', 'Halima', 'Bello', 'JSS 1', 'F')],
  [2, 'NEW', '', contact('Mrs Joy Etim', 'Visiting the school', 'Can we visit on a weekday to see the classrooms?')],
  [1, 'NEW', '', admission('Mr Segun Ajayi', 'Tomi', 'Ajayi', 'SS 1', 'F')],
];

function admission(parent: string, first: string, last: string, classSought: string, sex: 'M' | 'F'): Form {
  const family = last.toLowerCase();
  return {
    type: 'ADMISSION',
    name: parent,
    email: `${family}.family@example.test`,
    phone: `+23480${String(first.length * 7919 + last.length * 104729)
      .padStart(8, '0')
      .slice(0, 8)}`,
    message: `We would like ${first} to join ${classSought} next term.`,
    childFirstName: first,
    childLastName: last,
    childDob: classSought.startsWith('SS') ? '2010-05-14' : '2013-03-09',
    childSex: sex === 'M' ? 'Male' : 'Female',
    classSought,
    previousSchool: 'Bright Future Academy, Ikeja',
  };
}

function contact(name: string, subject: string, message: string): Form {
  return { type: 'CONTACT', name, phone: '+2348023456789', subject, message };
}

/** The term before the current one, or null when the school has none. */
function lastTerm(storage: Storage, schoolId: string): string | null {
  const current = currentTerm(storage, schoolId);
  const terms = live(storage, 'terms', schoolId).sort((a, b) =>
    String(a.data.start ?? '').localeCompare(String(b.data.start ?? '')),
  );
  const at = terms.findIndex((t) => t.id === current?.id);
  return at > 0 ? terms[at - 1].id : null;
}

/**
 * What the demo school's site shows and has received: three events and two published policies
 * switched on, fifteen applications and messages over the last six weeks in every status (three
 * still NEW), and two batches of result cards for last term, one partly used and one disabled.
 */
export function seedDemoWebsiteInbox(storage: Storage, schoolId: string, nowMs: number): void {
  const events = live(storage, 'events', schoolId);
  const shownEvents = SHOWN_EVENTS.map((title) => events.find((e) => e.data.title === title)).filter((e) => !!e);
  for (const event of shownEvents.slice(0, 3)) {
    setWebsiteVisibility(storage, schoolId, { kind: 'EVENT', id: event.id, isPublic: true }, schoolId);
  }
  const policies = live(storage, 'policies', schoolId).filter((p) => p.data.isPublished !== false);
  for (const policy of policies.slice(0, 2)) {
    setWebsiteVisibility(storage, schoolId, { kind: 'POLICY', id: policy.id, isPublic: true }, schoolId);
  }

  for (const [daysAgo, status, note, form] of SUBMISSIONS) {
    const at = new Date(nowMs - daysAgo * DAY_MS).toISOString();
    const saved = createSubmission(storage, schoolId, form, at);
    if (status !== 'NEW' || note) {
      updateSubmission(storage, schoolId, { id: saved.id, status, staffNote: note || null }, schoolId);
    }
  }

  const termId = lastTerm(storage, schoolId);
  const students = live(storage, 'students', schoolId).slice(0, 4);
  const madeAt = new Date(nowMs - 60 * DAY_MS).toISOString();
  seedResultPinBatch(
    storage,
    schoolId,
    { label: 'Last term — JSS', count: 12, maxUses: 5, termId, isActive: true, createdAt: madeAt },
    students.map((student, i) => ({
      studentId: student.id,
      uses: i + 1,
      lastUsedAt: new Date(nowMs - (20 - i * 3) * DAY_MS).toISOString(),
    })),
  );
  seedResultPinBatch(
    storage,
    schoolId,
    { label: 'Last term — spare cards', count: 8, maxUses: 3, termId, isActive: false, createdAt: madeAt },
    [],
  );
}
