// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SportsStudentOption } from '../api/meetParts';
import { openMeetScreen } from '../testing/openMeetScreen';
import { house, meetOf } from '../testing/sportsFactories';
import { GIVE_SCHOOL } from './SportsGuestForm';
import { SportsMeetAthletes } from './SportsMeetAthletes';
import { CHOOSE_GENDER, CHOOSE_HOUSE, STUDENT_SEARCH_DELAY_MS } from './SportsStudentSearch';

const red = house('Red');
const green = house('Green');
const student = (overrides: Partial<SportsStudentOption> = {}): SportsStudentOption => ({
  id: 'student-1',
  studentId: 'QEN-001',
  firstName: 'Ada',
  lastName: 'Obi',
  gender: 'FEMALE',
  classLabel: 'JSS 1 A',
  alreadyAdded: false,
  house: red,
  ...overrides,
});

function open(options: SportsStudentOption[]) {
  return openMeetScreen(<SportsMeetAthletes />, () => meetOf({ houses: [red] }), {
    SearchSportsStudents: () => ({ sportsStudentOptions: options }),
    AddSportsAthlete: () => ({ addSportsAthlete: { id: 'a1', name: 'Ada Obi' } }),
  });
}

const search = () => screen.getByRole('textbox', { name: 'Search by name or student ID' });

afterEach(() => vi.useRealTimers());

describe('SportsMeetAthletes', () => {
  it('asks nothing for one letter, and one search 300 ms after quick typing stops', async () => {
    const { sent } = open([student()]);
    await screen.findByRole('region', { name: 'Add a student' });
    vi.useFakeTimers();
    fireEvent.change(search(), { target: { value: 'A' } });
    await act(() => vi.advanceTimersByTimeAsync(STUDENT_SEARCH_DELAY_MS * 2));
    expect(sent('SearchSportsStudents')).toHaveLength(0);
    for (const typed of ['Ad', 'Ada', 'Ada O']) {
      fireEvent.change(search(), { target: { value: typed } });
      await act(() => vi.advanceTimersByTimeAsync(100));
    }
    await act(() => vi.advanceTimersByTimeAsync(STUDENT_SEARCH_DELAY_MS - 101));
    expect(sent('SearchSportsStudents')).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(sent('SearchSportsStudents').map((c) => c.variables)).toEqual([{ meetId: 'meet-1', search: 'Ada O' }]);
    vi.useRealTimers();
    await screen.findByText('JSS 1 A · QEN-001');
  });

  it.each([
    ['a house not in the meet', student({ house: green }), CHOOSE_HOUSE, ['House of Ada Obi', 'house-red']],
    ['no gender on record', student({ gender: null }), CHOOSE_GENDER, ['Gender of Ada Obi', 'FEMALE']],
  ])('with %s asks first, then adds', async (_case, option, refusal, chosen) => {
    const { sent, toast } = open([option]);
    fireEvent.change(await screen.findByRole('textbox', { name: 'Search by name or student ID' }), {
      target: { value: 'Ada' },
    });
    const add = await screen.findByRole('button', { name: 'Add Ada Obi' });
    fireEvent.click(add);
    expect(toast()).toMatchObject({ result: 'error', message: refusal });
    expect(sent('AddSportsAthlete')).toHaveLength(0);
    fireEvent.change(screen.getByRole('combobox', { name: chosen[0] }), { target: { value: chosen[1] } });
    fireEvent.click(add);
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Ada Obi added.' }));
    expect(sent('AddSportsAthlete')[0].variables.input).toEqual({
      studentId: 'student-1',
      houseId: 'house-red',
      gender: 'FEMALE',
    });
  });

  it('refuses a guest with neither house nor invited school', async () => {
    const { sent, toast } = open([]);
    await screen.findByRole('region', { name: 'Add someone else' });
    fireEvent.change(screen.getByRole('textbox', { name: 'First name' }), { target: { value: 'Kemi' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Last name' }), { target: { value: 'Ade' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add athlete' }));
    expect(toast()).toMatchObject({ result: 'error', message: GIVE_SCHOOL });
    expect(sent('AddSportsAthlete')).toHaveLength(0);
  });
});
