// @vitest-environment jsdom
import { MockedProvider } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { AttendanceManager } from './AttendanceManager';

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
  capture.transcript = '';
  capture.error = '';
});

const STUDENTS = [
  { id: 's1', firstName: 'Musa', lastName: 'Garba', studentId: 'A/1' },
  { id: 's2', firstName: 'Musa', lastName: 'Ibrahim', studentId: 'A/2' },
  { id: 's3', firstName: 'Ada', lastName: 'Okafor', studentId: 'A/3' },
];
const GATE_SCAN = { id: 'r1', student: { id: 's3' }, status: 'PRESENT', source: 'GATE_QR', late: false };

function renderRegister(
  props: { termId?: string | null; records?: Record<string, unknown>[]; canOverrideGate?: boolean } = {},
) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={[]}>
        <AttendanceManager
          students={STUDENTS}
          classId="c1"
          termId={props.termId === undefined ? 't1' : props.termId}
          schoolId="sch"
          date="2025-03-14"
          setDate={() => undefined}
          records={props.records ?? []}
          loadingRecords={false}
          canOverrideGate={props.canOverrideGate}
        />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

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
