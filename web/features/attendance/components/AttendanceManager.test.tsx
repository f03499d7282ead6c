// @vitest-environment jsdom
import { MockedProvider } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockedResponse } from '@apollo/client/testing';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { BULK_MARK_ATTENDANCE } from '../api/attendanceOperations';
import { REGISTER_NEEDS_CONNECTION } from '../utils/register';
import { AttendanceManager } from './AttendanceManager';

const online = vi.hoisted(() => ({ value: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

/** What the next stop of the capture answers: a transcript, or null with the capture's error. */
const capture: { transcript: string | null; error: string } = { transcript: '', error: '' };

vi.mock('@/features/voice', async () => {
  const { useState } = await import('react');
  return {
    useVoiceCapture: () => {
      const [isRecording, setRecording] = useState(false);
      const [error, setError] = useState<string | null>(null);
      return {
        isRecording,
        isTranscribing: false,
        error,
        start: async () => {
          setRecording(true);
          return true;
        },
        stop: async () => {
          setRecording(false);
          if (capture.transcript === null) setError(capture.error);
          return capture.transcript;
        },
      };
    },
  };
});

afterEach(cleanup);
beforeEach(() => {
  online.value = true;
  capture.transcript = '';
  capture.error = '';
});

const STUDENTS = [
  { id: 's1', firstName: 'Musa', lastName: 'Garba', studentId: 'A/1' },
  { id: 's2', firstName: 'Musa', lastName: 'Ibrahim', studentId: 'A/2' },
  { id: 's3', firstName: 'Ada', lastName: 'Okafor', studentId: 'A/3' },
];
const GATE_SCAN = { id: 'r1', student: { id: 's3' }, status: 'PRESENT', source: 'GATE_QR', late: false };

type RegisterProps = {
  mocks?: MockedResponse[];
  termId?: string | null;
  records?: Record<string, unknown>[];
  canOverrideGate?: boolean;
  date?: string;
};

/** The register rendered; `renderRegister.again` renders it anew with other props, as a reload does. */
function renderRegister(props: RegisterProps = {}) {
  const { store, toasts } = storeWithToasts();
  const tree = (p: RegisterProps) => (
    <Provider store={store}>
      <MockedProvider mocks={p.mocks ?? []} addTypename={false}>
        <AttendanceManager
          students={STUDENTS}
          classId="c1"
          termId={p.termId === undefined ? 't1' : p.termId}
          schoolId="sch"
          date={p.date ?? '2025-03-14'}
          setDate={() => undefined}
          records={p.records ?? []}
          loadingRecords={false}
          canOverrideGate={p.canOverrideGate}
        />
      </MockedProvider>
    </Provider>
  );
  const { rerender } = render(tree(props));
  renderRegister.again = (next: RegisterProps) => rerender(tree(next));
  return toasts;
}
renderRegister.again = (_next: RegisterProps): void => undefined;

const pressed = (name: string, status: string) =>
  screen.getByRole('listitem', { name }).querySelector(`button[aria-pressed="true"]`)?.textContent === status;

async function speak(transcript: string | null, error = '') {
  capture.transcript = transcript;
  capture.error = error;
  fireEvent.click(screen.getByRole('button', { name: '🎙 Voice' }));
  fireEvent.click(screen.getByRole('button', { name: '● Start recording' }));
  fireEvent.click(await screen.findByRole('button', { name: '■ Stop & parse' }));
  await screen.findByRole('button', { name: '● Start recording' });
}

describe('the register by voice', () => {
  it.each<[string, string | null, string, string | null]>([
    ['an empty transcript', '', '', null],
    [
      'a failed transcript shows the capture error',
      null,
      'Failed to transcribe recording.',
      'Failed to transcribe recording.',
    ],
  ])('%s changes nobody', async (_case, transcript, error, shown) => {
    renderRegister();
    await speak(transcript, error);
    expect(screen.queryByText(/^Heard:/)).toBeNull();
    expect(screen.getByText('0 of 3 marked')).toBeTruthy();
    if (shown) expect(screen.getByText(shown)).toBeTruthy();
  });

  it('lists an ambiguous name and changes nobody by it', async () => {
    renderRegister();
    await speak('Musa absent');
    expect(screen.getByText('Heard: “Musa absent”')).toBeTruthy();
    expect(screen.getByText('Applied to 0 students below — review and Save when ready.')).toBeTruthy();
    expect(screen.getByText('Couldn\'t match: "musa" (ambiguous — say full name)')).toBeTruthy();
    expect(screen.getByText('0 of 3 marked')).toBeTruthy();
  });

  it.each<[string, boolean, string, string]>([
    ["a teacher's: the gate scan stays", false, 'Applied to 2 students below — review and Save when ready.', 'Present'],
    [
      "the administrator's: the gate scan changes",
      true,
      'Applied to 3 students below — review and Save when ready.',
      'Absent',
    ],
  ])('voice results, %s', async (_case, canOverrideGate, applied, gateStatus) => {
    renderRegister({ records: [GATE_SCAN], canOverrideGate });
    await speak('Everyone is absent');
    expect(screen.getByText(applied)).toBeTruthy();
    expect(pressed('Ada Okafor', gateStatus)).toBe(true);
    expect(pressed('Musa Garba', 'Absent')).toBe(true);
  });
});

describe('saving the register', () => {
  it('refuses a register without a term, sending nothing', async () => {
    const toasts = renderRegister({ termId: null });
    fireEvent.click(screen.getByRole('button', { name: 'Save attendance' }));
    await waitFor(() => expect(toasts).toEqual(['error: Missing class, term, or school context.']));
  });
});

const mark = (name: string, status: string) =>
  fireEvent.click(
    [...screen.getByRole('listitem', { name }).querySelectorAll('button')].find((b) => b.textContent === status)!,
  );

describe('saving the register without a connection', () => {
  const savedRecord = {
    id: 'r9',
    date: '2025-03-14T00:00:00.000Z',
    status: 'ABSENT',
    late: false,
    markedBy: 'TEACHER',
    source: 'TEACHER',
    reason: null,
    timein: null,
    timeout: null,
    createdAt: '2025-03-14T08:00:00.000Z',
    updatedAt: '2025-03-14T08:00:00.000Z',
    student: { id: 's1', firstName: 'Musa', lastName: 'Garba', studentId: 'A/1' },
    class: { id: 'c1', section: 'A' },
    term: { id: 't1', name: 'First term' },
    school: { id: 'sch' },
  };
  const answered: MockedResponse = {
    request: { query: BULK_MARK_ATTENDANCE },
    variableMatcher: () => true,
    result: { data: { bulkMarkAttendance: [savedRecord] } },
  };
  const neverReached: MockedResponse = {
    request: { query: BULK_MARK_ATTENDANCE },
    variableMatcher: () => true,
    error: new TypeError('Failed to fetch'),
  };

  it.each<[string, boolean, MockedResponse[]]>([
    ['the flag already says offline', false, [answered]],
    ['the call finds the connection gone', true, [neverReached, answered]],
  ])('when %s, says so, keeps the marks and saves them at the next press online', async (_, flag, mocks) => {
    online.value = flag;
    const toasts = renderRegister({ mocks });
    mark('Musa Garba', 'Absent');
    fireEvent.click(screen.getByRole('button', { name: 'Save attendance' }));
    await waitFor(() => expect(toasts).toContain(`error: ${REGISTER_NEEDS_CONNECTION}`));
    expect(toasts.join('\n')).not.toMatch(/Failed to fetch/);
    expect(pressed('Musa Garba', 'Absent')).toBe(true);

    online.value = true;
    renderRegister.again({ mocks });
    fireEvent.click(screen.getByRole('button', { name: 'Save attendance' }));
    await waitFor(() => expect(toasts).toContain('success: Attendance saved for 1 student.'));
    expect(pressed('Musa Garba', 'Absent')).toBe(true);
  });
});

describe('marks not saved yet', () => {
  it('stay when the stored records reload, while the marks nobody touched follow the reload', async () => {
    renderRegister();
    mark('Musa Garba', 'Absent');
    expect(pressed('Musa Garba', 'Absent')).toBe(true);

    // Another computer's marks arrive by the sync: Musa stored present, Ada scanned at the gate.
    const musaStored = { id: 'r2', student: { id: 's1' }, status: 'PRESENT', source: 'TEACHER', late: false };
    renderRegister.again({ records: [musaStored, GATE_SCAN] });
    await waitFor(() => expect(pressed('Ada Okafor', 'Present')).toBe(true));
    expect(pressed('Musa Garba', 'Absent')).toBe(true);

    // Another day's register starts from what is stored for it.
    renderRegister.again({ records: [musaStored], date: '2025-03-15' });
    await waitFor(() => expect(pressed('Musa Garba', 'Present')).toBe(true));
  });
});
