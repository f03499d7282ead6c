// @vitest-environment jsdom
import { ApolloProvider } from '@apollo/client';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, type OperationHandler } from '@/core/app/testing/fakeServer';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import type { StudentFormLists } from '../hooks/useStudentFormLists';
import { EMPTY_STUDENT_FORM, type StudentFormMode, type StudentFormValues } from '../utils/studentForm';
import { completeStudentForm } from '../testing/studentFormValues';
import { StudentForm } from './StudentForm';

afterEach(cleanup);

const LISTS: StudentFormLists = {
  schoolId: 'school-1',
  classes: [
    { id: 'jss1', name: 'jss 1', sections: [{ id: 'jss1-a', section: 'A' }] },
    {
      id: 'jss2',
      name: 'jss 2',
      sections: [
        { id: 'jss2-a', section: 'A' },
        { id: 'jss2-b', section: 'B' },
      ],
    },
  ],
  subjects: ['maths', 'english', 'biology'].map((name) => ({ id: `s-${name}`, name })),
  examTypes: [{ id: 'waec', type: 'waec' }],
  extracurriculars: [
    { id: 'club-chess', name: 'chess club', isActive: true },
    { id: 'club-drama', name: 'drama society', isActive: false },
  ],
};

const NO_HOUSES: OperationHandler = () => ({ schoolHouses: [] });

function setUp(
  mode: StudentFormMode = 'register',
  initial: Partial<StudentFormValues> = {},
  isOnline = true,
  houses = NO_HOUSES,
) {
  const server = createFakeServer({ StudentFormHouses: houses });
  const { store, toasts } = storeWithToasts();
  const onSave = vi.fn(async () => undefined);
  let latest: StudentFormValues = { ...EMPTY_STUDENT_FORM, ...initial };
  function Host() {
    const [values, setValues] = useState<StudentFormValues>(latest);
    const [touched, setTouched] = useState(false);
    latest = values;
    return (
      <StudentForm
        mode={mode}
        lists={LISTS}
        values={values}
        setValues={setValues}
        touched={touched}
        setTouched={setTouched}
        isOnline={isOnline}
        onSave={onSave}
      />
    );
  }
  render(
    <ApolloProvider client={server.client}>
      <Provider store={store}>
        <Host />
      </Provider>
    </ApolloProvider>,
  );
  return { toasts, onSave, values: () => latest, server };
}

const type = (name: string, text: string) =>
  fireEvent.change(screen.getByRole('textbox', { name }), { target: { value: text } });

describe('StudentForm', () => {
  it('refuses an empty registration with the first incomplete group and sends nothing', () => {
    const { toasts, onSave } = setUp();
    fireEvent.click(screen.getByRole('button', { name: 'Register student' }));
    expect(toasts).toEqual(['error: Complete basic info']);
    expect(onSave).not.toHaveBeenCalled();
    // Every field is marked once a save was tried.
    expect(screen.getByRole('textbox', { name: 'First Name' }).getAttribute('aria-invalid')).toBe('true');
  });

  it('keeps a typed name as typed until it is sent, and refuses text past the length limit', () => {
    const { values, toasts } = setUp();
    type('First Name', 'ADA ');
    expect(values().firstName).toBe('ADA ');
    type('First Name', 'A'.repeat(51));
    expect(values().firstName).toBe('ADA ');
    expect(toasts).toEqual(["error: Text can't be longer than 50 characters"]);
  });

  it('clears the section when another class is chosen, and offers the class’s sections', () => {
    const { values } = setUp();
    fireEvent.change(screen.getByRole('combobox', { name: 'Class' }), { target: { value: 'jss2' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'Section' }), { target: { value: 'jss2-b' } });
    expect(values()).toMatchObject({ classId: 'jss2', sectionId: 'jss2-b' });
    fireEvent.change(screen.getByRole('combobox', { name: 'Class' }), { target: { value: 'jss1' } });
    expect(values()).toMatchObject({ classId: 'jss1', sectionId: '' });
    const sections = within(screen.getByRole('combobox', { name: 'Section' })).getAllByRole('option');
    expect(sections.map((o) => o.textContent)).toEqual(['Section', 'Section A']);
  });

  it('hides address, class, subjects, health and guardians for an external candidate', () => {
    setUp();
    fireEvent.click(screen.getByRole('checkbox', { name: /External \/ exam-only candidate/ }));
    for (const gone of ['Street', 'Allergies (Separate allergies using comma)'])
      expect(screen.queryByRole('textbox', { name: gone })).toBeNull();
    expect(screen.queryByRole('combobox', { name: 'Class' })).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Guardians' })).toBeNull();
    screen.getByRole('combobox', { name: 'Exam paper' });
  });

  it('picks subjects in a dialog sorted by name', () => {
    const { values } = setUp();
    fireEvent.click(screen.getByRole('button', { name: 'Add subjects' }));
    const dialog = screen.getByRole('dialog', { name: 'Select subjects' });
    expect(
      within(dialog)
        .getAllByRole('checkbox')
        .map((b) => b.closest('label')?.textContent),
    ).toEqual(['Biology', 'English', 'Maths']);
    fireEvent.click(within(dialog).getByRole('checkbox', { name: 'Maths' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(values().subjects).toEqual(['s-maths']);
    screen.getByRole('button', { name: 'Edit subjects' });
  });

  it('adds a guardian only when the sub-form is valid', () => {
    const { values } = setUp();
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    const form = screen.getByRole('form', { name: 'Guardian' });
    fireEvent.click(within(form).getByRole('button', { name: 'Add' }));
    expect(values().guardians).toEqual([]);
    const fill = (name: string, text: string) =>
      fireEvent.change(within(form).getByRole('textbox', { name }), { target: { value: text } });
    fill('Full Name', 'Bola Obi');
    fill('Relationship', 'mother');
    fill('Phone number', '08030000000');
    fill('Full address', '12 Palm Avenue');
    fireEvent.click(within(form).getByRole('button', { name: 'Add' }));
    expect(values().guardians).toEqual([
      { name: 'Bola Obi', email: '', phone: '08030000000', address: '12 Palm Avenue', relationship: 'mother' },
    ]);
    screen.getByRole('heading', { name: 'Guardian 1' });
  });

  it('says it saves locally while offline, and the edit form has no candidate box', () => {
    setUp('edit', {}, false);
    screen.getByText("You're offline — changes will be saved locally and synced when you're back online.");
    screen.getByRole('button', { name: 'Update student' });
    expect(screen.queryByRole('checkbox', { name: /External/ })).toBeNull();
  });
});

const optionsOf = (select: HTMLElement) =>
  within(select)
    .getAllByRole('option')
    .map((o) => o.textContent);

describe('the activity and house choices', () => {
  const houseSelect = () => screen.getByRole<HTMLSelectElement>('combobox', { name: 'House' });
  // The houses are records of their own on the server, not fields of the school record.
  const HOUSES: OperationHandler = () => ({
    schoolHouses: [
      { id: 'h-red', name: 'Red' },
      { id: 'h-blue', name: 'blue' },
    ],
  });

  it('offers the clubs that still meet, and a closed club only to its member', () => {
    const { values } = setUp('edit', { extracurricular: 'club-drama' });
    const activities = screen.getByRole<HTMLSelectElement>('combobox', { name: 'Extracurriculars' });
    expect(optionsOf(activities)).toEqual(['Extracurriculars', 'Chess Club', 'Drama Society']);
    expect(activities.value).toBe('club-drama');
    fireEvent.change(activities, { target: { value: 'club-chess' } });
    expect(values().extracurricular).toBe('club-chess');
    expect(optionsOf(activities)).toEqual(['Extracurriculars', 'Chess Club']);
  });

  it("offers the school's houses and keeps the chosen house's name, which the House Cup counts", async () => {
    const { values, server } = setUp('register', {}, true, HOUSES);
    await waitFor(() => expect(houseSelect().disabled).toBe(false));
    expect(server.calls.find((c) => c.name === 'StudentFormHouses')?.variables).toEqual({ schoolId: 'school-1' });
    expect(optionsOf(houseSelect())).toEqual(['House', 'Blue', 'Red']);
    fireEvent.change(houseSelect(), { target: { value: 'Red' } });
    expect(values().house).toBe('Red');
  });

  it.each([
    ['in another case', ' RED', 'Red', ['House', 'Blue', 'Red']],
    ["by the house's id", 'h-red', 'Red', ['House', 'Blue', 'Red']],
    ['the school no longer has', 'Purple', 'Purple', ['House', 'Purple', 'Blue', 'Red']],
  ])("shows a record's house %s as chosen, and leaves it as stored", async (_case, stored, shown, offered) => {
    const { values } = setUp('edit', { house: stored }, true, HOUSES);
    // While the houses are read the record's house stays in view.
    expect(houseSelect().disabled).toBe(true);
    await waitFor(() => expect(houseSelect().disabled).toBe(false));
    expect(optionsOf(houseSelect())).toEqual(offered);
    expect(houseSelect().value).toBe(shown);
    expect(values().house).toBe(stored);
  });

  it.each<[string, boolean, OperationHandler]>([
    ['offline', false, HOUSES],
    ['when the houses cannot be read', true, () => Promise.reject(new Error('Network error'))],
  ])("takes the house as typed %s, starting from the record's", async (_case, isOnline, houses) => {
    const { values } = setUp('edit', { house: 'Green' }, isOnline, houses);
    const field = await screen.findByRole<HTMLInputElement>('textbox', { name: 'House' });
    expect(field.value).toBe('Green');
    type('House', 'Yellow');
    expect(values().house).toBe('Yellow');
    expect(screen.queryByRole('combobox', { name: 'House' })).toBeNull();
  });
});

describe('a refused registration', () => {
  const summary = () => screen.queryByRole('alert');
  const named = () => [...(summary()?.querySelectorAll('li strong') ?? [])].map((b) => b.textContent);

  it.each<[string, Partial<StudentFormValues>, string, string[], string, () => void]>([
    [
      'a two-letter first name',
      { firstName: 'Ng' },
      'Complete basic info',
      ['First name'],
      'At least 3 characters.',
      () => type('First Name', 'Ngozi'),
    ],
    [
      '"nil" for allergies',
      { allergies: 'nil' },
      'Complete health info',
      ['Allergies'],
      'More than 3 characters; write "none" when there are none.',
      () => type('Allergies (Separate allergies using comma)', 'none'),
    ],
    [
      'no sex chosen',
      { sex: '' },
      'Complete basic info',
      ['Sex'],
      'Choose Male or Female.',
      () => fireEvent.click(screen.getByRole('radio', { name: 'Female' })),
    ],
    [
      'no section, and no genotype',
      { sectionId: '', classId: 'jss1', genotype: '' },
      'Complete academic info',
      ['Section', 'Genotype'],
      'Choose a class and its section.',
      () => {
        fireEvent.change(screen.getByRole('combobox', { name: 'Section' }), { target: { value: 'jss1-a' } });
        fireEvent.change(screen.getByRole('combobox', { name: 'Genotype' }), { target: { value: 'AS' } });
      },
    ],
  ])(
    'with %s names each field beside it and above the button, until it is fixed',
    (_case, faults, toast, fields, need, fix) => {
      const { toasts, onSave } = setUp('register', completeStudentForm(faults));
      fireEvent.click(screen.getByRole('button', { name: 'Register student' }));
      expect(toasts).toEqual([`error: ${toast}`]);
      expect(named()).toEqual(fields);
      // Beside the field, and in the summary.
      screen.getByText(need);
      expect(summary()?.textContent).toContain(need);
      expect(onSave).not.toHaveBeenCalled();

      fix();
      expect(summary()).toBeNull();
      expect(screen.queryByText(need)).toBeNull();
      fireEvent.click(screen.getByRole('button', { name: 'Register student' }));
      expect(onSave).toHaveBeenCalledTimes(1);
    },
  );

  it('marks a typed field beside it with what it needs', () => {
    setUp('register', completeStudentForm({ firstName: 'Ng' }));
    fireEvent.click(screen.getByRole('button', { name: 'Register student' }));
    const field = screen.getByRole('textbox', { name: 'First Name' });
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent).toBe(
      'At least 3 characters.',
    );
  });

  it('counts the subjects chosen so far', () => {
    setUp('register', completeStudentForm({ subjects: ['s1', 's2', 's3', 's4', 's5'] }));
    fireEvent.click(screen.getByRole('button', { name: 'Register student' }));
    screen.getByText('Choose at least 6 subjects. 5 chosen so far.');
  });
});
