// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createAppStore } from '@/core/app/store/store';
import { Setup } from './Setup';

// These pages test the wizard's own placeholder for an optional step the build lacks: the
// attendance step stands in for any such step (the attendance area tests its own step).
vi.mock('@/core/app/routes/RegisteredScreen', async (importOriginal) => {
  const real = await importOriginal<typeof import('@/core/app/routes/RegisteredScreen')>();
  return { ...real, isScreenBuilt: (name: string) => name !== 'AttendanceSettingsSetup' && real.isScreenBuilt(name) };
});
import {
  FEES_STRUCTURE_SETUP,
  REPORT_PREFERENCES_SETUP,
  RESEND_SIGNUP_CODE,
  SCHOOL_BY_JOIN_CODE,
  SKIP_SETUP_STEP,
} from './signupDocuments';
import { DB } from '@/core/data/DB';
import { SCHOOL_READY } from './Setup';
import { TeacherSignupPage } from './TeacherSignup';
import { VerifyEmail } from './VerifyEmail';
import { Welcome } from './Welcome';

const SCHOOL_ID = '0123456789abcdef01234567';
const FLAGS = [
  'basicSetupCompleted',
  'sessionSetupCompleted',
  'systemConfigurationSet',
  'attendanceSettingsSet',
  'feesStructureSet',
  'profileCompleted',
  'reportPreferencesSet',
];
const accountSetup = (done: number) => Object.fromEntries(FLAGS.map((flag, i) => [flag, i < done]));

beforeEach(() => {
  // The backdrop waits for its picture; jsdom loads none, so report it loaded at once.
  vi.stubGlobal(
    'Image',
    class {
      onload: (() => void) | null = null;
      onerror: (() => void) | null = null;
      set src(_: string) {
        queueMicrotask(() => this.onload?.());
      }
    },
  );
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function renderPage(
  element: ReactElement,
  { path = '/', mocks = [] as MockedResponse[], school = {} as Record<string, unknown> } = {},
) {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  store.dispatch(setSchool({ id: SCHOOL_ID, email: 'wizard@example.test', ...school }));
  render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="*" element={element} />
            <Route path="/admin" element={<p>admin frame</p>} />
            <Route path="/login/admin" element={<p>sign-in page</p>} />
            <Route path="/welcome/setup" element={<p>wizard</p>} />
          </Routes>
        </MemoryRouter>
      </MockedProvider>
    </Provider>,
  );
  return store;
}

describe('VerifyEmail', () => {
  it('drops letters, spaces and dashes and cuts the code at six digits', async () => {
    renderPage(<VerifyEmail />);
    const field = await screen.findByLabelText('Verification code');
    fireEvent.change(field, { target: { value: '12a-3 4567' } });
    expect((field as HTMLInputElement).value).toBe('123456');
  });

  it('asks for the whole code before verifying', async () => {
    const store = renderPage(<VerifyEmail />);
    fireEvent.change(await screen.findByLabelText('Verification code'), { target: { value: '12345' } });
    fireEvent.click(screen.getByRole('button', { name: /Verify/ }));
    expect(store.getState().notification).toMatchObject({
      result: 'error',
      message: 'Enter the 6-digit code sent to your email',
    });
  });

  it('disables "Resend code" for 30 seconds after a resend and enables it again at 0', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    renderPage(<VerifyEmail />, {
      mocks: [
        {
          request: { query: RESEND_SIGNUP_CODE, variables: { id: SCHOOL_ID } },
          result: { data: { resendSignupCode: { success: true, message: 'A new code has been sent.' } } },
        },
      ],
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Resend code' }));
    const counting = await screen.findByRole('button', { name: 'Resend code (30s)' });
    expect(counting).toHaveProperty('disabled', true);
    for (let i = 0; i < 29; i += 1) await act(async () => vi.advanceTimersByTime(1000));
    expect(screen.getByRole('button', { name: 'Resend code (1s)' })).toHaveProperty('disabled', true);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(screen.getByRole('button', { name: 'Resend code' })).toHaveProperty('disabled', false);
  });
});

describe('Welcome', () => {
  it.each([
    ['', 'School must have a name'],
    ['Greenfld', 'Name is too short'],
  ])('refuses the name %j with %s, also on Enter in an untouched field', async (name, notice) => {
    const store = renderPage(<Welcome />);
    const field = await screen.findByPlaceholderText('Name of school');
    if (name) fireEvent.change(field, { target: { value: name } });
    fireEvent.submit(field.closest('form')!);
    expect(store.getState().notification).toMatchObject({ result: 'error', message: notice });
  });
});

describe('Setup', () => {
  it('resumes a school with steps 1 to 3 done at step 4, with the later steps locked', async () => {
    renderPage(<Setup />, {
      school: { name: 'Wizard High School', emailVerification: { verified: true }, accountSetup: accountSetup(3) },
    });
    expect(await screen.findByText('Set Your Attendance Policies')).toBeTruthy();
    const dots = screen.getAllByRole('tab');
    expect(dots.map((dot) => (dot as HTMLButtonElement).disabled)).toEqual([
      false,
      false,
      false,
      false,
      true,
      true,
      true,
    ]);
    expect(dots[3].getAttribute('aria-selected')).toBe('true');
    expect(screen.getByRole('button', { name: 'Next' })).toHaveProperty('disabled', true);
    expect(screen.getByText(/Not available in this build/)).toBeTruthy();
  });

  it('skipping a step that is not built marks it on the server and moves on', async () => {
    const answer = { id: SCHOOL_ID, accountSetup: accountSetup(4), __typename: 'School' };
    const store = renderPage(<Setup />, {
      school: { name: 'Wizard High School', emailVerification: { verified: true }, accountSetup: accountSetup(3) },
      mocks: [
        {
          request: { query: SKIP_SETUP_STEP, variables: { input: { id: SCHOOL_ID, step: 'attendanceSettingsSet' } } },
          result: { data: { skipSetupStep: answer } },
        },
      ],
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Skip' }));
    expect(await screen.findByText('Set Up Your Fees Structure')).toBeTruthy();
    expect(store.getState().notification).toMatchObject({ result: 'success', message: 'Saved' });
    expect(store.getState().school.school).toMatchObject({
      name: 'Wizard High School',
      email: 'wizard@example.test',
      accountSetup: { attendanceSettingsSet: true },
    });
    expect(store.getState().school.school).not.toHaveProperty('__typename');
  });

  it('"Skip — use default fees (all 0)" saves both groups at 0; a refusal keeps the step', async () => {
    const zeros = { Tuition: 0, Exam: 0, PTA: 0, Extracurricular: 0, Miscellaneous: 0 };
    const store = renderPage(<Setup />, {
      school: { name: 'Wizard High School', emailVerification: { verified: true }, accountSetup: accountSetup(4) },
      mocks: [
        {
          request: {
            query: FEES_STRUCTURE_SETUP,
            variables: { input: { id: SCHOOL_ID, feesStructure: { termly: zeros, annual: zeros } } },
          },
          result: { errors: [{ message: 'Fees could not be saved.' } as never] },
        },
      ],
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Skip — use default fees (all 0)' }));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Fees could not be saved.' }),
    );
    expect(screen.getByText('Set Up Your Fees Structure')).toBeTruthy();
  });

  it.each([
    ['a street of 5 characters', { street: '12 Al' }, 'Please fill all fields for address'],
    ['no colour', {}, 'Please pick a color'],
  ])('Basic Info refuses %s', async (_, override, notice) => {
    const store = renderPage(<Setup />, {
      school: {
        name: 'Wizard High School',
        emailVerification: { verified: true },
        accountSetup: accountSetup(0),
        phone: '08012345678',
        address: { street: '12 Allen Avenue', city: 'Ikeja', state: 'Lagos', country: 'Nigeria', ...override },
      },
    });
    const save = await screen.findByRole('button', { name: /Save and Continue/ });
    fireEvent.click(save);
    expect(store.getState().notification).toMatchObject({ result: 'error', message: notice });
    fireEvent.click(save);
    expect(store.getState().notification).toMatchObject({ result: 'error', message: notice });
  });
});

describe('Basic Info, beside its button', () => {
  const full = { street: '12 Allen Avenue', city: 'Ikeja', state: 'Lagos', country: 'Nigeria' };
  it.each([
    [
      'nothing yet',
      {},
      {},
      'a street of at least 6 characters, a city, a state, a country, a phone number of at least 10 digits, a theme colour, a logo and a banner',
    ],
    ['the address only', { address: full, phone: '08012345678' }, {}, 'a theme colour, a logo and a banner'],
    [
      'all but the banner',
      { address: full, phone: '08012345678' },
      { themeColor: '#112233', logo: 'https://x/l.png' },
      'a banner',
    ],
    [
      'a short street',
      { address: { ...full, street: '12 Al' }, phone: '08012345678' },
      { themeColor: '#112233', logo: 'l', banner: 'b' },
      'a street of at least 6 characters',
    ],
  ])('with %s, says what is still needed', async (_, school, branding, needed) => {
    renderPage(<Setup />, {
      school: {
        name: 'Wizard High School',
        emailVerification: { verified: true },
        accountSetup: accountSetup(0),
        ...school,
        branding,
      },
    });
    const button = await screen.findByRole('button', { name: /Save and Continue/ });
    const status = within(button.parentElement!).getByRole('status');
    expect(status.textContent).toBe(`Still needed before saving: ${needed}.`);
  });

  it('says nothing once everything is given', async () => {
    renderPage(<Setup />, {
      school: {
        name: 'Wizard High School',
        emailVerification: { verified: true },
        accountSetup: accountSetup(0),
        address: full,
        phone: '08012345678',
        branding: { themeColor: '#112233', logo: 'l', banner: 'b' },
      },
    });
    const button = await screen.findByRole('button', { name: /Save and Continue/ });
    expect(within(button.parentElement!).queryByRole('status')).toBeNull();
  });
});

describe('Setup, finished', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  // A sign-out empties the database but leaves it open, so an open database says nothing of who is signed in.
  it.each([
    ['nobody signed in, no database open', null, false, 'sign-in page', SCHOOL_READY],
    ['nobody signed in, a signed-out database still open', null, true, 'sign-in page', SCHOOL_READY],
    [
      'another school signed in',
      { id: 'another-school', name: 'X', type: 'admin' },
      true,
      'sign-in page',
      SCHOOL_READY,
    ],
    ['this school signed in', { id: SCHOOL_ID, name: 'Wizard', type: 'admin' }, true, 'admin frame', 'Saved'],
  ])('with %s, ends where it should', async (_, auth, open, page, notice) => {
    if (auth) localStorage.setItem('auth', JSON.stringify(auth));
    vi.spyOn(DB, 'isOpen').mockReturnValue(open);
    const store = renderPage(<Setup />, {
      school: { name: 'Wizard High School', emailVerification: { verified: true }, accountSetup: accountSetup(6) },
      mocks: [
        {
          request: { query: REPORT_PREFERENCES_SETUP },
          variableMatcher: () => true,
          result: { data: { reportPreferencesSetup: { id: SCHOOL_ID, accountSetup: accountSetup(7) } } },
        },
      ],
    });
    fireEvent.click(await screen.findByRole('button', { name: /Save and Finish/ }));
    expect(await screen.findByText(page)).toBeTruthy();
    expect(store.getState().notification).toMatchObject({ result: 'success', message: notice });
  });
});

describe('TeacherSignup', () => {
  it('looks a lower-case join code up in upper case, and never one shorter than 6', async () => {
    const lookup = vi.fn(() => ({
      data: {
        schoolByJoinCode: { id: SCHOOL_ID, name: 'Wizard High School', branding: null, __typename: 'JoinCodeSchool' },
      },
    }));
    renderPage(<TeacherSignupPage />, {
      mocks: [{ request: { query: SCHOOL_BY_JOIN_CODE, variables: { joinCode: 'ABC123' } }, result: lookup }],
    });
    const code = screen.getByLabelText('School join code');
    fireEvent.change(code, { target: { value: 'abc12' } });
    expect((code as HTMLInputElement).value).toBe('ABC12');
    expect(screen.queryByRole('status')).toBeNull();
    fireEvent.change(code, { target: { value: 'abc123' } });
    expect(await screen.findByText('Joining: Wizard High School')).toBeTruthy();
    expect(lookup).toHaveBeenCalledTimes(1);
    expect(screen.queryByLabelText('Select role category')).toBeNull();
  });

  it('refuses to send an incomplete form', async () => {
    const store = renderPage(<TeacherSignupPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Sign up' }));
    expect(store.getState().notification).toMatchObject({
      result: 'error',
      message: 'Please fill in all fields correctly',
    });
  });
});
