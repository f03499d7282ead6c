// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { ClassRepsPanel } from './ClassRepsPanel';
import { ClassroomScreensPanel } from './ClassroomScreensPanel';
import { TeacherAttendanceSettings } from './TeacherAttendanceSettings';

afterEach(cleanup);

function renderIn(server: FakeServer, element: JSX.Element) {
  const { store, wrap } = renderTree(server, '/admin/settings', (preloaded) => {
    preloaded.dispatch(schoolActions.setSchool({ id: 'sch', name: 'Maple Grove' }));
  });
  render(wrap(element));
  return store;
}

const schoolAnswer = (policy: Record<string, unknown>, location = { latitude: 6.5, longitude: 3.3 }) => ({
  school: {
    id: 'sch',
    timezone: 'Africa/Lagos',
    location,
    staffAttendanceSettings: { radiusMeters: 200 },
    teacherAttendancePolicy: {
      methods: [],
      require: 'ALL',
      graceMinutes: 10,
      checkInOpensMinutesBefore: 5,
      requireRepConfirmation: false,
      ...policy,
    },
  },
});

const box = (name: string) => screen.getByRole('checkbox', { name: new RegExp(name) }) as HTMLInputElement;

describe('the teacher attendance section', () => {
  it('offers "all or any" only with two proofs the teacher gives, and the rep tick box only with reps', async () => {
    renderIn(
      createFakeServer({ GetTeacherAttendanceSettings: () => schoolAnswer({ methods: ['QR', 'CLASS_REP'] }) }),
      <TeacherAttendanceSettings />,
    );
    await screen.findByText('School time zone');
    expect(screen.queryByText('Of the proofs the teacher gives')).toBeNull();
    expect(screen.getByText('Show a check-in as unconfirmed until a class rep confirms it')).toBeTruthy();
    fireEvent.click(box('Scan the code on a classroom screen'));
    expect(screen.getByText('Of the proofs the teacher gives')).toBeTruthy();
    fireEvent.click(box('Class rep confirms'));
    expect(screen.queryByText('Show a check-in as unconfirmed until a class rep confirms it')).toBeNull();
    fireEvent.click(box('Scan the code on a classroom screen'));
    fireEvent.click(box('Scan the printed classroom code'));
    expect(screen.getByText(/^Nothing selected: teachers can check in with one tap/)).toBeTruthy();
  });

  it('keeps the grounds check off for a school at latitude 0', async () => {
    renderIn(
      createFakeServer({ GetTeacherAttendanceSettings: () => schoolAnswer({}, { latitude: 0, longitude: 3.3 }) }),
      <TeacherAttendanceSettings />,
    );
    await screen.findByText('School time zone');
    expect(box('On the school grounds').disabled).toBe(true);
    expect(
      screen.getByText(/^Set the school's location under Attendance Settings first\. The phone's location/),
    ).toBeTruthy();
  });

  it('saves the zone and the policy with numbers, then reads them again', async () => {
    let stored = schoolAnswer({ methods: ['QR'] });
    const server = createFakeServer({
      GetTeacherAttendanceSettings: () => stored,
      UpdateTeacherAttendanceSettings: (variables) => {
        const input = variables.input as Record<string, any>;
        stored = schoolAnswer(input.teacherAttendancePolicy);
        return {
          attendanceSettingsUpdate: {
            id: 'sch',
            timezone: input.timezone,
            teacherAttendancePolicy: input.teacherAttendancePolicy,
          },
        };
      },
    });
    renderIn(server, <TeacherAttendanceSettings />);
    const grace = (await screen.findByLabelText(/Grace period/)) as HTMLInputElement;
    fireEvent.change(grace, { target: { value: '25' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save teacher attendance settings' }));
    await screen.findByText('Teacher attendance settings saved.');
    const input = server.calls.find((c) => c.name === 'UpdateTeacherAttendanceSettings')!.variables.input as any;
    expect(input).toEqual({
      id: 'sch',
      timezone: 'Africa/Lagos',
      teacherAttendancePolicy: {
        methods: ['QR'],
        require: 'ALL',
        graceMinutes: 25,
        checkInOpensMinutesBefore: 5,
        requireRepConfirmation: false,
      },
    });
    expect(server.calls.filter((c) => c.name === 'GetTeacherAttendanceSettings')).toHaveLength(2);
    expect(grace.value).toBe('25');
  });

  it('says so when the settings cannot be read', async () => {
    renderIn(
      createFakeServer({
        GetTeacherAttendanceSettings: () => {
          throw new Error('down');
        },
      }),
      <TeacherAttendanceSettings />,
    );
    expect(await screen.findByText("Couldn't load these settings. Check your connection.")).toBeTruthy();
  });
});

describe('the class reps panel', () => {
  const students = ['Ada', 'Bola', 'Chi', 'Dayo'].map((firstName, i) => ({ id: `st${i}`, firstName, lastName: 'Obi' }));

  it('disables the other students at three reps, enables them when one is unticked, and saves the choice', async () => {
    const server = createFakeServer({
      GetClassReps: () => ({ classReps: [{ id: 'st0', firstName: 'Ada', lastName: 'Obi' }] }),
      SetClassReps: (variables) => ({
        setClassReps: { id: 'cs1', classReps: (variables.students as string[]).map((id) => ({ id })) },
      }),
    });
    const store = renderIn(server, <ClassRepsPanel classSectionId="cs1" students={students} />);
    const pick = (name: string) => screen.getByRole('checkbox', { name: `${name} Obi` }) as HTMLInputElement;
    await waitFor(() => expect(pick('Ada').checked).toBe(true));
    fireEvent.click(pick('Bola'));
    fireEvent.click(pick('Chi'));
    expect(pick('Dayo').disabled).toBe(true);
    expect(screen.getByText('3 of 3 chosen')).toBeTruthy();
    fireEvent.click(pick('Ada'));
    expect(pick('Dayo').disabled).toBe(false);
    fireEvent.click(pick('Dayo'));
    fireEvent.click(screen.getByRole('button', { name: 'Save class reps' }));
    await waitFor(() => expect(store.getState().notification.message).toBe('Class reps saved.'));
    expect(server.calls.find((c) => c.name === 'SetClassReps')!.variables).toEqual({
      classSection: 'cs1',
      students: ['st1', 'st2', 'st3'],
    });
  });

  it('says when the class has no students', async () => {
    renderIn(
      createFakeServer({ GetClassReps: () => ({ classReps: [] }) }),
      <ClassRepsPanel classSectionId="cs1" students={[]} />,
    );
    expect(await screen.findByText('No students in this class yet.')).toBeTruthy();
  });
});

describe('the classroom screens panel', () => {
  const devices = () => ({
    schoolDevices: [
      {
        id: 'd1',
        key: 'key/1',
        label: null,
        type: 'CLASSROOM',
        isActive: true,
        lastSeenAt: null,
        classSection: { id: 'cs1' },
      },
      {
        id: 'd2',
        key: 'k2',
        label: 'Other',
        type: 'CLASSROOM',
        isActive: true,
        lastSeenAt: null,
        classSection: { id: 'cs9' },
      },
    ],
  });

  it.each([
    ['copies the link and says so', () => Promise.resolve(), 'Copied.'],
    ['shows nothing when the clipboard is refused', () => Promise.reject(new Error('denied')), ''],
  ])('%s', async (_, writeText, message) => {
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: vi.fn(writeText) } });
    const store = renderIn(
      createFakeServer({ SchoolDevicesForClassroom: devices }),
      <ClassroomScreensPanel classSectionId="cs1" schoolId="sch" label="JSS 1 Section A" />,
    );
    // Only this class's screen, its key kept one segment of the link.
    expect(await screen.findByText('/kiosk/class/key%2F1')).toBeTruthy();
    expect(screen.getByText('Classroom screen')).toBeTruthy();
    expect(screen.queryByText('Other')).toBeNull();
    expect(screen.getByRole('button', { name: 'Add another screen' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Copy link' }));
    const write = vi.mocked(navigator.clipboard.writeText);
    await waitFor(() => expect(write).toHaveBeenCalledWith('/kiosk/class/key%2F1'));
    // The panel answers once the clipboard has.
    await (write.mock.results[0].value as Promise<void>).catch(() => undefined);
    await Promise.resolve();
    expect(store.getState().notification.message ?? '').toBe(message);
  });
});
