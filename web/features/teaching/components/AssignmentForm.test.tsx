// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import type { AssignmentQuestion } from '../types';
import { classOptionsFor, type SectionRecord, type TeacherSubjectEntry } from '../utils/assignmentForm';
import { AssignmentForm } from './AssignmentForm';

// The builder has its own tests; here it only hands the form a question.
vi.mock('./AssignmentQuestionBuilder', () => ({
  AssignmentQuestionBuilder: ({ onChange }: { onChange: (list: AssignmentQuestion[]) => void }) => (
    <button
      type="button"
      onClick={() => onChange([{ id: 'AQ1a1', question: '<p>Why?</p>', questionType: 'ESSAY', points: 4 }])}
    >
      add a question
    </button>
  ),
}));

const SUBJECTS: TeacherSubjectEntry[] = [
  { subject: { id: 'sci', name: 'basic science' }, classes: [7, 8] },
  { subject: { id: 'art', name: 'fine art' }, classes: [9] },
];
const section = (id: string, name: string, classNum: number, letter: string, status = 'ACTIVE'): SectionRecord => ({
  id,
  section: letter,
  class: { id: `c${classNum}`, name, classNum, status },
});
const SECTIONS = [
  section('s7a', 'JSS 1', 7, 'A'),
  section('s7b', 'JSS 1', 7, 'B'),
  section('s8a', 'JSS 2', 8, 'A'),
  section('s8r', 'JSS 2', 8, 'R', 'RETIRED'),
  section('s9a', 'JSS 3', 9, 'A'),
];
const TERMS = [
  { id: 't1', name: 'First Term' },
  { id: 't2', name: 'Second Term' },
  { id: 't3', name: 'Third Term' },
];

afterEach(() => {
  cleanup();
  delete process.env.TZ;
});

function renderForm(overrides: { subjects?: TeacherSubjectEntry[] } = {}) {
  const onSave = vi.fn();
  const onClose = vi.fn();
  // The store is there because the question editor's rich text reports through toasts once it has loaded.
  render(
    <Provider store={storeWithToasts().store}>
      <AssignmentForm
        subjects={overrides.subjects ?? SUBJECTS}
        classes={SECTIONS}
        terms={TERMS}
        currentTerm={1}
        isSaving={false}
        onSave={onSave}
        onClose={onClose}
      />
    </Provider>,
  );
  const dialog = screen.getByRole('dialog', { name: 'New Assignment' });
  const field = (label: string) => within(dialog).getByLabelText(label) as HTMLInputElement & HTMLSelectElement;
  const set = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
  const optionsOf = (label: string) =>
    Array.from(field(label).options).map((o) => ({ label: o.text, disabled: o.disabled }));
  const create = () => {
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Assignment' }));
    return onSave.mock.calls.at(-1)?.[0];
  };
  return { dialog, field, set, optionsOf, create, onSave, onClose };
}

describe('the class choice', () => {
  it.each([
    ['no subject', '', ['— None —']],
    [
      'a subject taught at levels 7 and 8',
      'sci',
      ['— None —', 'JSS 1 - Section A', 'JSS 1 - Section B', 'JSS 2 - Section A'],
    ],
  ])('with %s', (_, subject, labels) => {
    const form = renderForm();
    if (subject) form.set('Subject', subject);
    expect(form.optionsOf('Class').map((o) => o.label)).toEqual(labels);
  });

  it.each([
    ['while chosen, marked graduated', 's8r', ['s7a', 's7b', 's8a', 's8r']],
    ['not otherwise', 's7b', ['s7a', 's7b', 's8a']],
  ])('lists a retired section %s', (_, chosen, ids) => {
    const options = classOptionsFor(SUBJECTS, SECTIONS, 'sci', chosen);
    expect(options.map((o) => o.id)).toEqual(ids);
    if (chosen === 's8r') expect(options.at(-1)!.label).toBe('JSS 2 - Section R (graduated)');
  });

  it('offers "— None —" for subject only as a heading, and the subjects in title case', () => {
    expect(renderForm().optionsOf('Subject')).toEqual([
      { label: '— None —', disabled: true },
      { label: 'Basic Science', disabled: false },
      { label: 'Fine Art', disabled: false },
    ]);
  });

  it('shows terms before the current one but does not let them be chosen', () => {
    expect(
      renderForm()
        .optionsOf('Term')
        .map((o) => o.disabled),
    ).toEqual([false, true, false, false]);
  });
});

describe('what a save sends', () => {
  it.each([
    ['Africa/Lagos', '2031-01-06T08:00:00.000Z'],
    ['Pacific/Kiritimati', '2031-01-05T19:00:00.000Z'],
  ])('a due date of 09:00 in %s as the same instant in UTC', (zone, instant) => {
    process.env.TZ = zone;
    const form = renderForm();
    form.set('Title *', 'Sums');
    form.set('Due date', '2031-01-06T09:00');
    expect(form.create().dueDate).toBe(instant);
  });

  it('an untouched form: null opening and week, no due date, description or total', () => {
    const form = renderForm();
    form.set('Title *', '  Sums  ');
    const payload = form.create();
    expect(payload).toMatchObject({ title: 'Sums', opensAt: null, weekNumber: null, status: 'DRAFT' });
    for (const absent of ['dueDate', 'description', 'totalPoints', 'subject', 'class', 'term', 'questions'])
      expect(payload).not.toHaveProperty(absent);
  });

  it.each([
    ['a total of "abc"', 'abc', {}],
    ['a total of 40', '40', { totalPoints: 40 }],
  ])('%s', (_, total, expected) => {
    const form = renderForm();
    form.set('Title *', 'Sums');
    form.set('Total Points', total);
    const payload = form.create();
    if ('totalPoints' in expected) expect(payload.totalPoints).toBe(expected.totalPoints);
    else expect(payload).not.toHaveProperty('totalPoints');
  });

  it('trims instruction lines, drops empty ones, and keeps a resource’s untrimmed name and trimmed address', () => {
    const form = renderForm();
    form.set('Title *', 'Sums');
    form.set('Instructions (one per line)', 'Read page 4\n\n   Answer all   ');
    form.set('URL *', '   ');
    fireEvent.click(within(form.dialog).getByRole('button', { name: '+ Add' }));
    form.set('URL *', '  https://example.org/a  ');
    fireEvent.click(within(form.dialog).getByRole('button', { name: '+ Add' }));
    const payload = form.create();
    expect(payload.instructions).toEqual(['Read page 4', 'Answer all']);
    expect(payload.resources).toEqual([{ name: '  https://example.org/a  ', url: 'https://example.org/a' }]);
  });

  it('refuses a blank title, and a question disables "Total Points" and sets it', () => {
    const form = renderForm();
    form.set('Title *', '   ');
    expect(within(form.dialog).getByRole('button', { name: 'Create Assignment' })).toHaveProperty('disabled', true);
    form.set('Title *', 'Sums');
    fireEvent.click(within(form.dialog).getByRole('button', { name: 'add a question' }));
    expect((within(form.dialog).getByPlaceholderText('100') as HTMLInputElement).disabled).toBe(true);
    within(form.dialog).getByText('Auto-calculated from the questions below');
    expect(form.create()).toMatchObject({ totalPoints: 4, questions: [{ id: 'AQ1a1', points: 4 }] });
  });
});

describe('closing', () => {
  it.each([
    ['an untouched form closes', '', 1],
    ['a typed title keeps it open', 'Sums', 0],
  ])('on a backdrop click, %s', (_, title, closes) => {
    const form = renderForm();
    if (title) form.set('Title *', title);
    fireEvent.mouseDown(form.dialog.parentElement!);
    expect(form.onClose).toHaveBeenCalledTimes(closes);
  });
});
