// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { documentForServer, documentsOf, expiryChip, fileTypeOf, maskedAccountNumber } from './teacherDocuments';
import { readTeacherPrefs, teacherPrefDefaults, TEACHER_PREFS_KEY } from './teacherPrefs';

const db = vi.hoisted(() => ({ put: vi.fn(), rotateKeys: vi.fn(), isLocked: vi.fn(), purgeSyncLog: vi.fn() }));
const online = vi.hoisted(() => ({ value: true }));
const server = vi.hoisted(() => ({ mutate: vi.fn() }));

vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));
vi.mock('@/core/sync/apolloClient', () => ({ apolloClient: { mutate: (o: unknown) => server.mutate(o) } }));
vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({ useOptionalSyncEngine: () => null }));
vi.mock('@/core/app/session/useResetApp', () => ({
  useResetApp: () => ({ resetApp: vi.fn(), pendingWarning: null, confirmLogout: vi.fn(), cancelLogout: vi.fn() }),
}));
vi.mock('@/features/signature/SignatureSetup', () => ({ SignatureSetup: () => <p>signature panel</p> }));
vi.mock('@/core/ui/images/Upload', () => ({ Upload: ({ heading }: { heading: string }) => <p>{heading}</p> }));
vi.mock('@/features/backups/components/BackupRestoreSettings', () => ({
  BackupRestoreSettings: () => <p>backup panel</p>,
}));

const { TeacherSettings } = await import('./TeacherSettings');

const TEACHER_ID = 'b'.repeat(24);

function renderPage(
  teacher: Record<string, unknown> = { id: TEACHER_ID, firstName: 'ada', lastName: 'obi', department: '' },
) {
  const { store } = createAppStore({
    writer: { put: async () => {}, bulkPut: async () => {}, putTeacher: async () => {} } as never,
    clearDerivedKey: () => {},
  });
  store.dispatch(setTeacher(teacher));
  render(
    <Provider store={store}>
      <MemoryRouter initialEntries={['/teacher/settings']}>
        <Routes>
          <Route path="/teacher/settings" element={<TeacherSettings />} />
          <Route path="/teacher/sync" element={<p>sync centre</p>} />
        </Routes>
      </MemoryRouter>
    </Provider>,
  );
  return { store, toast: () => store.getState().notification.message };
}
const section = (id: string) => within(document.querySelector(`[data-section="${id}"]`) as HTMLElement);
const flush = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });

beforeEach(() => {
  vi.clearAllMocks();
  online.value = true;
  localStorage.clear();
  db.put.mockResolvedValue(true);
});
afterEach(cleanup);

describe('documents', () => {
  const now = Date.parse('2026-06-01T10:00:00Z');
  it.each([
    ['in 59 days', '2026-07-30', 'Expires soon'],
    ['yesterday', '2026-05-31', 'Expired'],
    ['today (start of day, UTC)', '2026-06-01', 'Expired'],
    ['in a year', '2027-06-01', null],
    ['never', '', null],
    ['unreadable', 'soon', null],
  ])('a document expiring %s shows %s', (_n, date, chip) => {
    expect(expiryChip(date, now)).toBe(chip);
  });

  it.each([
    ['https://files.test/cert.PDF?sig=1', 'pdf'],
    ['https://files.test/scan.jpeg#page', 'jpeg'],
    ['https://files.test/archive.tar.gz', 'gz'],
    ['https://files.test/noext', ''],
  ])('file type of %s is %j', (url, type) => expect(fileTypeOf(url)).toBe(type));

  it('gives ids to documents read without one, cuts dates, and sends only filled optional fields', () => {
    const [doc] = documentsOf([{ name: 'ID', type: 'IDENTITY', url: 'u', expiryDate: '2030-01-01T00:00:00.000Z' }]);
    expect(doc.id).toBeTruthy();
    expect(doc.expiryDate).toBe('2030-01-01');
    expect(documentForServer(doc)).toEqual({
      id: doc.id,
      name: 'ID',
      type: 'IDENTITY',
      url: 'u',
      expiryDate: '2030-01-01',
    });
  });

  it('masks an account number to its last four characters', () => {
    expect(maskedAccountNumber('0123456789')).toBe('•••• •••• 6789');
  });
});

describe('app preferences', () => {
  it('shows the defaults for corrupt JSON, then writes a full valid object with the interval as a number', () => {
    localStorage.setItem(TEACHER_PREFS_KEY, '{not json');
    expect(readTeacherPrefs()).toEqual(teacherPrefDefaults);
    renderPage();
    fireEvent.change(section('app').getByLabelText('Sync interval'), { target: { value: '30' } });
    expect(JSON.parse(localStorage.getItem(TEACHER_PREFS_KEY)!)).toEqual({
      ...teacherPrefDefaults,
      syncIntervalMin: 30,
    });
  });
});

describe('saving the teacher record', () => {
  it('leaves an empty department out of the profile input', async () => {
    server.mutate.mockResolvedValue({ data: { updateTeacher: { id: TEACHER_ID, firstName: 'Ada' } } });
    const { store, toast } = renderPage();
    fireEvent.click(section('profile').getByRole('button', { name: 'Edit' }));
    fireEvent.click(section('profile').getByRole('button', { name: /Save Profile/ }));
    await flush();
    const input = server.mutate.mock.calls[0][0].variables.input;
    expect(input).toEqual({ id: TEACHER_ID, title: '', firstName: 'ada', lastName: 'obi', phone: '' });
    expect(store.getState().teacher.teacher.firstName).toBe('Ada');
    expect(toast()).toBe('Profile updated');
  });

  it('queues an offline save under "teachers"', async () => {
    online.value = false;
    renderPage();
    fireEvent.click(section('emergency').getByRole('button', { name: 'Edit' }));
    fireEvent.change(section('emergency').getByLabelText('Name'), { target: { value: 'Ngozi Obi' } });
    fireEvent.click(section('emergency').getAllByRole('button', { name: /Save/ })[0]);
    await flush();
    expect(server.mutate).not.toHaveBeenCalled();
    expect(db.put).toHaveBeenCalledWith(
      'teachers',
      expect.objectContaining({ id: TEACHER_ID, emergencyContact: expect.objectContaining({ name: 'Ngozi Obi' }) }),
      true,
    );
  });

  it('never queues the signature the teacher record holds: only its own operation records it', async () => {
    online.value = false;
    renderPage({ id: TEACHER_ID, firstName: 'ada', lastName: 'obi', signature: 'http://s/uploads/signatures/t.png' });
    fireEvent.click(section('profile').getByRole('button', { name: 'Edit' }));
    fireEvent.click(section('profile').getByRole('button', { name: /Save Profile/ }));
    await flush();
    const [store, queued, offline] = db.put.mock.calls[0];
    expect([store, offline]).toEqual(['teachers', true]);
    expect(queued).toMatchObject({ id: TEACHER_ID, firstName: 'ada' });
    expect(queued).not.toHaveProperty('signature');
  });

  it('refuses a document without a name or a file, inline', () => {
    renderPage();
    fireEvent.click(section('documents').getByRole('button', { name: 'Add documents' }));
    fireEvent.click(section('documents').getByRole('button', { name: 'Add a document' }));
    fireEvent.click(section('documents').getByRole('button', { name: 'Add document' }));
    expect(section('documents').getByRole('alert').textContent).toBe('Document name is required');
    fireEvent.change(section('documents').getByLabelText('Document name'), { target: { value: 'National ID' } });
    fireEvent.click(section('documents').getByRole('button', { name: 'Add document' }));
    expect(section('documents').getByRole('alert').textContent).toBe('Upload a file or provide a link');
  });
});

it('"Open the Sync Centre" goes to the sibling route "sync"', () => {
  renderPage();
  fireEvent.click(screen.getByRole('button', { name: /Open the Sync Centre/ }));
  expect(screen.getByText('sync centre')).toBeTruthy();
});
