// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setSchool } from '@/core/app/store/schoolSlice';

const db = vi.hoisted(() => ({
  put: vi.fn(),
  rotateKeys: vi.fn(),
  isLocked: vi.fn(),
  purgeSyncLog: vi.fn(),
  setToken: vi.fn(),
  notePasswordChange: vi.fn(),
  confirmPasswordChange: vi.fn(),
  dropPasswordChange: vi.fn(),
  // The cut to the local table's columns before a server copy is cached: no table here, so nothing is cut.
  encryptedStores: new Set<string>(),
  isOpen: () => true,
  _tableName: (store: string) => store,
  columnsOf: async () => new Set<string>(),
}));
const online = vi.hoisted(() => ({ value: true }));
const server = vi.hoisted(() => ({ mutate: vi.fn() }));
const session = vi.hoisted(() => ({ resetApp: vi.fn() }));
const engine = vi.hoisted(() => ({ syncAll: vi.fn() }));

vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));
vi.mock('@/core/sync/apolloClient', () => ({ apolloClient: { mutate: (o: unknown) => server.mutate(o) } }));
vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({ useOptionalSyncEngine: () => engine }));
vi.mock('@/core/app/session/useResetApp', () => ({
  useResetApp: () => ({
    resetApp: session.resetApp,
    pendingWarning: null,
    confirmLogout: vi.fn(),
    cancelLogout: vi.fn(),
  }),
}));
vi.mock('@/features/signature/SignatureSetup', () => ({ SignatureSetup: () => <p>signature panel</p> }));
vi.mock('@/core/ui/images/Upload', () => ({ Upload: ({ heading }: { heading: string }) => <p>{heading}</p> }));
vi.mock('@/features/backups/components/BackupRestoreSettings', () => ({
  BackupRestoreSettings: () => <p>backup panel</p>,
}));
vi.mock('@/features/structure/components/GradeLevelsSettings', () => ({
  GradeLevelsSettings: () => <p>grade levels panel</p>,
}));
vi.mock('@/features/grades/components/CassScoreRulesSettings', () => ({
  CassScoreRulesSettings: () => <p>CASS scores panel</p>,
}));
vi.mock('@/features/idcards/components/IdCards', () => ({ IdCards: () => <p>ID cards panel</p> }));
vi.mock('@/features/finance/components/FeeTypesSettings', () => ({
  FeeTypesSettings: () => <p>fee types panel</p>,
}));
vi.mock('@/features/finance/components/FinancePaymentsSettings', () => ({
  FinancePaymentsSettings: () => <p>payments panel</p>,
}));
vi.mock('@/features/messaging/components/MessagingSettings', () => ({
  MessagingSettings: () => <p>messaging panel</p>,
}));
vi.mock('@/features/control-room/components/ControlRoomSettingsPanel', () => ({
  ControlRoomSettingsPanel: () => <p>Control Room panel</p>,
}));
vi.mock('@/features/attendance/components/TeacherAttendanceSettings', () => ({
  TeacherAttendanceSettings: () => <p>teacher attendance panel</p>,
}));
vi.mock('@/features/continuity/components/ContinuityChecklistSettings', () => ({
  ContinuityChecklistSettings: () => <p>continuity panel</p>,
}));
vi.mock('@/features/alerts/components/AlertSettings', () => ({ AlertSettings: () => <p>alerts panel</p> }));
vi.mock('@/features/health/components/SchoolHealthReportSettings', () => ({
  SchoolHealthReportSettings: () => <p>health report panel</p>,
}));
vi.mock('@/features/health/components/CrossSchoolBenchmarkingSettings', () => ({
  CrossSchoolBenchmarkingSettings: () => <p>benchmarking panel</p>,
}));
vi.mock('@/features/engagement/components/GamificationSettings', () => ({
  GamificationSettings: () => <p>student points panel</p>,
}));
vi.mock('@/features/risk/components/RiskWeightsSettings', () => ({
  RiskWeightsSettings: () => <p>risk weights panel</p>,
}));
vi.mock('@/features/attendance/components/SchoolLocationPicker', () => ({
  SchoolLocationPicker: () => <p>school location map</p>,
}));

const { Settings } = await import('./Settings');
const { settingsSections } = await import('./settingsSections');

const SCHOOL_ID = 'a'.repeat(24);
const SUFFIX = " — offline, will sync when you're back online";

function renderPage(
  school: Record<string, unknown> = { id: SCHOOL_ID, name: 'green hill', email: 'admin@green.test' },
) {
  const mirrored = { put: vi.fn(async () => {}), bulkPut: async () => {}, putTeacher: async () => {} };
  const { store } = createAppStore({ writer: mirrored as never, clearDerivedKey: () => {} });
  store.dispatch(setSchool(school));
  render(
    <Provider store={store}>
      <MemoryRouter>
        <Settings />
      </MemoryRouter>
    </Provider>,
  );
  const toast = () => ({ kind: store.getState().notification.result, message: store.getState().notification.message });
  return { store, toast, mirrored };
}

const section = (id: string) => within(document.querySelector(`[data-section="${id}"]`) as HTMLElement);
const flush = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
const lastInput = () =>
  (server.mutate.mock.calls.at(-1)![0] as { variables: { input: Record<string, unknown> } }).variables.input;

beforeEach(() => {
  vi.clearAllMocks();
  online.value = true;
  db.put.mockResolvedValue(true);
  db.isLocked.mockReturnValue(false);
  db.rotateKeys.mockResolvedValue({ rewrapped: 3, cleared: 0 });
  for (const step of [db.notePasswordChange, db.confirmPasswordChange, db.dropPasswordChange])
    step.mockResolvedValue(undefined);
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(cleanup);

describe('the common save path', () => {
  it('saves the profile online and merges the answer into the store', async () => {
    server.mutate.mockResolvedValue({
      data: { infoUpdate: { id: SCHOOL_ID, name: 'Green Hill College', phone: '+234 1' } },
    });
    const { store, toast } = renderPage();
    fireEvent.click(section('profile').getByRole('button', { name: 'Edit' }));
    fireEvent.change(section('profile').getByPlaceholderText('School name'), {
      target: { value: 'Green Hill College' },
    });
    fireEvent.change(section('profile').getByPlaceholderText('+234 000 0000'), { target: { value: '+234 1' } });
    fireEvent.click(section('profile').getAllByRole('button', { name: 'Save' })[0]);
    await flush();
    expect(lastInput()).toEqual({ id: SCHOOL_ID, name: 'Green Hill College', phone: '+234 1' });
    expect(db.put).toHaveBeenCalledWith(
      'school',
      { id: SCHOOL_ID, name: 'Green Hill College', phone: '+234 1' },
      false,
    );
    expect(store.getState().school.school).toMatchObject({ name: 'Green Hill College', email: 'admin@green.test' });
    expect(toast()).toEqual({ kind: 'success', message: 'School profile updated' });
    expect(section('profile').getByRole('button', { name: 'Edit' })).toBeTruthy();
  });

  it('does nothing at all without a school id', async () => {
    const { toast } = renderPage({});
    fireEvent.click(section('session').getByRole('button', { name: 'Save' }));
    await flush();
    expect(server.mutate).not.toHaveBeenCalled();
    expect(db.put).not.toHaveBeenCalled();
    expect(toast().message).toBe('');
  });

  it('keeps the signature locally when branding is saved offline, but never queues or sends it', async () => {
    online.value = false;
    const branding = { logo: 'l.png', banner: '', stamp: '', signature: 'sig.png', themeColor: '#112233' };
    const { signature: _kept, ...sent } = branding;
    const { store, toast, mirrored } = renderPage({ id: SCHOOL_ID, branding });
    fireEvent.click(section('branding').getByRole('button', { name: 'Edit' }));
    fireEvent.click(section('branding').getAllByRole('button', { name: 'Save' })[0]);
    await flush();
    expect(server.mutate).not.toHaveBeenCalled();
    // The queued change is what the sync engine sends later: no signature in it.
    expect(db.put).toHaveBeenCalledWith('school', { id: SCHOOL_ID, branding: sent }, true);
    expect(toast()).toEqual({ kind: 'success', message: `Branding updated${SUFFIX}` });
    // The store and the local copy it mirrors keep the signature.
    expect(store.getState().school.school.branding).toEqual(branding);
    expect(mirrored.put).toHaveBeenLastCalledWith(
      'school',
      expect.objectContaining({ id: SCHOOL_ID, branding }),
      false,
    );

    cleanup();
    online.value = true;
    server.mutate.mockResolvedValue({ data: { brandingUpdate: { id: SCHOOL_ID, branding } } });
    renderPage({ id: SCHOOL_ID, branding });
    fireEvent.click(section('branding').getByRole('button', { name: 'Edit' }));
    fireEvent.click(section('branding').getAllByRole('button', { name: 'Save' })[0]);
    await flush();
    expect(lastInput()).toEqual({
      id: SCHOOL_ID,
      branding: { logo: 'l.png', banner: '', stamp: '', themeColor: '#112233' },
    });
  });

  it('takes a picture link that replaced a local key while branding is open, keeping the colour typed meanwhile', async () => {
    const branding = { logo: 'local_img_1', banner: 'b.png', stamp: '', signature: '', themeColor: '#112233' };
    const link = 'http://127.0.0.1:4000/uploads/school/logo.png';
    server.mutate.mockResolvedValue({ data: { brandingUpdate: { id: SCHOOL_ID, branding } } });
    const { store } = renderPage({ id: SCHOOL_ID, branding });
    fireEvent.click(section('branding').getByRole('button', { name: 'Edit' }));
    fireEvent.change(section('branding').getByLabelText('Theme color'), { target: { value: '#445566' } });
    // What the upload pass does once the picture is on the server.
    act(
      () =>
        void store.dispatch(setSchool({ ...store.getState().school.school, branding: { ...branding, logo: link } })),
    );
    fireEvent.click(section('branding').getAllByRole('button', { name: 'Save' })[0]);
    await flush();
    expect(lastInput()).toEqual({
      id: SCHOOL_ID,
      branding: { logo: link, banner: 'b.png', stamp: '', themeColor: '#445566' },
    });
  });

  it('queues an offline attendance save under the store "school" with the fields the server knows', async () => {
    online.value = false;
    const { store } = renderPage();
    const flag = section('attendance').getByLabelText('Flag after days absent in a row');
    fireEvent.change(flag, { target: { value: '45' } });
    expect((flag as HTMLInputElement).value).toBe('30');
    fireEvent.click(section('attendance').getByRole('button', { name: 'Save' }));
    await flush();
    const [storeName, record, offline] = db.put.mock.calls[0];
    expect([storeName, offline]).toEqual(['school', true]);
    // Queued changes are sent as written, so they carry the record's own field names.
    expect(Object.keys(record).sort()).toEqual(['id', 'location', 'markAttendanceSettings', 'staffAttendanceSettings']);
    expect(record.markAttendanceSettings.consecutiveAbsenceAlertDays).toBe(30);
    expect(
      (store.getState().school.school.markAttendanceSettings as Record<string, unknown>).consecutiveAbsenceAlertDays,
    ).toBe(30);
  });

  it.each([
    ['an emptied field', '', 0],
    ['a value inside the bounds', '12', 12],
  ])('stores %s of the absence flag as a number', async (_n, typed, stored) => {
    online.value = false;
    renderPage();
    fireEvent.change(section('attendance').getByLabelText('Flag after days absent in a row'), {
      target: { value: typed },
    });
    fireEvent.click(section('attendance').getByRole('button', { name: 'Save' }));
    await flush();
    expect(db.put.mock.calls[0][1].markAttendanceSettings.consecutiveAbsenceAlertDays).toBe(stored);
  });

  it('sends all eight system values from defaults, keeping a stored false', async () => {
    server.mutate.mockResolvedValue({ data: { systemConfigurationSetup: { id: SCHOOL_ID } } });
    renderPage({ id: SCHOOL_ID, systemConfiguration: { enableOnlineExams: false, noOfPeriods: 0 } });
    fireEvent.change(section('system').getByLabelText('Number of periods per day'), { target: { value: '25' } });
    fireEvent.click(section('system').getByRole('button', { name: 'Save' }));
    await flush();
    expect(lastInput().systemConfiguration).toEqual({
      allowParentAccess: false,
      enableGradingOverrides: false,
      signupOption: true,
      enableOnlineExams: false,
      parentCommunication: { parentNotifications: true, newsletterFrequency: 'monthly' },
      noOfPeriods: 25,
      privacy: false,
    });
  });

  it('saves the current spelling of a legacy remark key', async () => {
    server.mutate.mockResolvedValue({ data: { reportPreferencesSetup: { id: SCHOOL_ID } } });
    renderPage({
      id: SCHOOL_ID,
      reportPreferences: { __typename: 'R', remarksSettings: { showBehaviouralNote: true, __typename: 'X' } },
    });
    expect(section('reports').getByRole('switch', { name: 'Behavioural note' }).getAttribute('aria-checked')).toBe(
      'true',
    );
    fireEvent.click(section('reports').getByRole('button', { name: 'Save' }));
    await flush();
    expect(lastInput().reportPreferences).toEqual({ remarksSettings: { showBehavioralNote: true } });
  });

  it('refuses the integration save offline', async () => {
    online.value = false;
    const { toast } = renderPage();
    fireEvent.click(section('integration').getByRole('button', { name: 'Save' }));
    await flush();
    expect(db.put).not.toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'error', message: 'Could not save changes offline.' });
  });
});

describe('password change', () => {
  const fill = (current: string, next: string, confirm = next) => {
    fireEvent.change(section('security').getByLabelText('Current password'), { target: { value: current } });
    fireEvent.change(section('security').getByLabelText('New password'), { target: { value: next } });
    fireEvent.change(section('security').getByLabelText('Confirm new password'), { target: { value: confirm } });
    fireEvent.click(section('security').getByRole('button', { name: /Update Password/ }));
  };

  it.each([
    ['', 'longenough', 'longenough', 'All fields are required'],
    ['old-pass', 'seven77', 'seven77', 'New password must be at least 8 characters'],
    ['old-pass', 'longenough', 'different1', 'Passwords do not match'],
  ])('refuses %j → %j inline', async (current, next, confirm, message) => {
    renderPage({ id: SCHOOL_ID, securitySettings: { passwordMinLength: 6 } });
    fill(current, next, confirm);
    await flush();
    expect(section('security').getByRole('alert').textContent).toContain(message);
    expect(server.mutate).not.toHaveBeenCalled();
  });

  it('re-wraps the local keys under the new password after the server agrees', async () => {
    server.mutate.mockResolvedValue({ data: { passwordUpdate: { success: true, message: 'ok' } } });
    const { toast } = renderPage();
    fill('old-pass', 'new-password');
    await flush();
    // Noted before the server hears of it, confirmed once the server agreed, then re-wrapped.
    expect(db.notePasswordChange).toHaveBeenCalledWith('old-pass', 'new-password', SCHOOL_ID);
    expect(db.notePasswordChange.mock.invocationCallOrder[0]).toBeLessThan(server.mutate.mock.invocationCallOrder[0]);
    expect(db.confirmPasswordChange).toHaveBeenCalled();
    expect(db.rotateKeys).toHaveBeenCalledWith('new-password', SCHOOL_ID);
    expect(toast()).toEqual({ kind: 'success', message: 'Password changed successfully' });
    expect((section('security').getByLabelText('New password') as HTMLInputElement).value).toBe('');
  });

  it('goes on with the token of the answer, sealed after the re-wrap, as the change ended every other session', async () => {
    const order: string[] = [];
    db.rotateKeys.mockImplementation(async () => void order.push('rotateKeys'));
    db.setToken.mockImplementation(async (token: string) => void order.push(`setToken ${token}`));
    server.mutate.mockResolvedValue({
      data: { passwordUpdate: { success: true, message: 'ok', token: 'fresh.token.value', expiresIn: '3600' } },
    });
    const { toast } = renderPage();
    fill('old-pass', 'new-password');
    await flush();
    expect(order).toEqual(['rotateKeys', 'setToken fresh.token.value']);
    expect(sessionStorage.getItem('token')).toBe('fresh.token.value');
    expect(toast()).toEqual({ kind: 'success', message: 'Password changed successfully' });
  });

  it('shows an error when the local re-wrap fails, instead of reporting success', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    server.mutate.mockResolvedValue({ data: { passwordUpdate: { success: true } } });
    db.rotateKeys.mockRejectedValue(new Error('disk full'));
    const { toast } = renderPage();
    fill('old-pass', 'new-password');
    await flush();
    expect(db.rotateKeys).toHaveBeenCalledTimes(2);
    expect(toast().kind).toBe('error');
    expect(section('security').getByRole('alert').textContent).toContain('previous password');
    log.mockRestore();
  });

  it.each([
    [
      'a network failure, which the server may have applied',
      Object.assign(new Error('Failed to fetch'), { networkError: new Error('offline') }),
      false,
    ],
    ['a GraphQL refusal', new Error('Current password is incorrect'), true],
  ])('after %s, the noted change is dropped only if the server answered', async (_label, failure, dropped) => {
    server.mutate.mockRejectedValue(failure);
    renderPage();
    fill('old-pass', 'new-password');
    await flush();
    expect(db.dropPasswordChange).toHaveBeenCalledTimes(dropped ? 1 : 0);
    expect(db.rotateKeys).not.toHaveBeenCalled();
  });

  it('sends nothing while the database is locked', async () => {
    db.isLocked.mockReturnValue(true);
    renderPage();
    fill('old-pass', 'new-password');
    await flush();
    expect(server.mutate).not.toHaveBeenCalled();
    expect(section('security').getByRole('alert').textContent).toContain('Unlock the app');
  });

  it('shows a refusal from the server inline, keeps the keys and lifts the loading overlay', async () => {
    server.mutate.mockResolvedValue({
      data: { passwordUpdate: { success: false, message: 'Current password is incorrect' } },
    });
    const { store } = renderPage();
    fill('wrong-pass', 'new-password');
    await flush();
    expect(section('security').getByRole('alert').textContent).toContain('Current password is incorrect');
    expect(db.rotateKeys).not.toHaveBeenCalled();
    expect(db.dropPasswordChange).toHaveBeenCalled();
    expect(store.getState().notification.result).toBe('');
  });
});

describe('account', () => {
  const confirmWith = (typed: string) => {
    fireEvent.click(section('account').getByRole('button', { name: 'Delete account' }));
    fireEvent.change(section('account').getByPlaceholderText('DELETE'), { target: { value: typed } });
    fireEvent.click(section('account').getByRole('button', { name: 'Confirm delete' }));
  };

  it('refuses "delete" in lower case and sends nothing', async () => {
    const { toast } = renderPage();
    confirmWith('delete');
    await flush();
    expect(toast()).toEqual({ kind: 'error', message: 'Type DELETE to confirm' });
    expect(server.mutate).not.toHaveBeenCalled();
  });

  it('leaves the user signed in when the server refuses', async () => {
    server.mutate.mockResolvedValue({ data: { deleteAccount: { success: false, message: 'Not now' } } });
    const { toast, store } = renderPage();
    confirmWith('DELETE');
    await flush();
    expect(toast()).toEqual({ kind: 'error', message: 'Not now' });
    expect(session.resetApp).not.toHaveBeenCalled();
    expect(store.getState().school.school.id).toBe(SCHOOL_ID);
  });

  it('signs out after a deletion (the sign-out empties the school, or asks first about unsent changes)', async () => {
    server.mutate.mockResolvedValue({ data: { deleteAccount: { success: true, message: 'Deleted' } } });
    const { toast } = renderPage();
    confirmWith('DELETE');
    await flush();
    expect(toast()).toEqual({ kind: 'success', message: 'Deleted' });
    expect(session.resetApp).toHaveBeenCalledOnce();
  });
});

describe('local database', () => {
  it('"Clear local data and sign out" goes through the sign-out, which asks first about unsent changes', () => {
    renderPage();
    const section = document.querySelector('[data-section="dataManagement"]') as HTMLElement;
    fireEvent.click(within(section).getByRole('button', { name: /Clear local data and sign out/ }));
    expect(session.resetApp).toHaveBeenCalledOnce();
  });
});

describe('integration, feedback and sync', () => {
  it('shows a regenerated key once and stores only copies without it', async () => {
    server.mutate.mockResolvedValue({
      data: { regenerateApiKey: { id: SCHOOL_ID, apiAccess: { apiKey: 'qen_secret1234', apiKeyHint: '…1234' } } },
    });
    const { store, toast } = renderPage();
    fireEvent.click(section('integration').getByRole('button', { name: 'Regenerate key' }));
    await flush();
    expect(section('integration').getByTestId('api-key').textContent).toBe('qen_secret1234');
    expect(section('integration').getByRole('button', { name: /Copy key/ })).toBeTruthy();
    expect((store.getState().school.school.apiAccess as Record<string, unknown>).apiKey).toBeNull();
    expect(db.put).toHaveBeenCalledWith(
      'schools',
      { id: SCHOOL_ID, apiAccess: { apiKey: null, apiKeyHint: '…1234' } },
      false,
    );
    expect(toast().message).toBe("New API key created. Copy it now — it won't be shown again.");
    cleanup();
    renderPage(store.getState().school.school);
    expect(section('integration').queryByTestId('api-key')).toBeNull();
    expect(section('integration').getByText('…1234')).toBeTruthy();
  });

  it('lists an origin added twice twice, and removes both', () => {
    renderPage();
    for (let i = 0; i < 2; i++) {
      fireEvent.change(section('integration').getByLabelText('New origin'), { target: { value: ' https://a.test ' } });
      fireEvent.click(section('integration').getByRole('button', { name: 'Add' }));
    }
    expect(section('integration').getAllByText('https://a.test')).toHaveLength(2);
    fireEvent.click(section('integration').getAllByTitle('Remove')[0]);
    expect(section('integration').queryAllByText('https://a.test')).toHaveLength(0);
  });

  it('refuses a feedback subject of spaces, and splits support requests from submissions', async () => {
    const { toast } = renderPage({
      id: SCHOOL_ID,
      feedback: [{ id: 'f1', category: 'SUPPORT', subject: 'Help me', message: 'm', status: 'OPEN' }],
    });
    expect(section('feedback').queryByText('Your submissions')).toBeNull();
    expect(section('support').getByText('Your support requests')).toBeTruthy();
    fireEvent.change(section('feedback').getByLabelText('Feedback subject'), { target: { value: '   ' } });
    fireEvent.change(section('feedback').getByLabelText('Feedback message'), { target: { value: 'x' } });
    fireEvent.click(section('feedback').getByRole('button', { name: /Submit/ }));
    await flush();
    expect(toast()).toEqual({ kind: 'error', message: 'Enter a subject and message' });
    expect(server.mutate).not.toHaveBeenCalled();
  });

  it.each([
    [{ succeeded: ['students'], failed: [] }, 'success', 'Sync complete — 1 stores updated', 1],
    [{ succeeded: ['students'], failed: ['exams', 'terms'] }, 'error', '2 store(s) failed to sync', 3],
    [{ succeeded: [], failed: [] }, 'success', 'Sync complete — 0 stores updated', 0],
  ])('"Sync now" reports %j', async (result, kind, message, rows) => {
    engine.syncAll.mockResolvedValue(result);
    const { toast } = renderPage();
    fireEvent.click(section('sync').getByRole('button', { name: /Sync now/ }));
    await flush();
    expect(toast()).toEqual({ kind, message });
    expect(section('sync').queryAllByRole('listitem')).toHaveLength(rows);
  });
});

describe('side index', () => {
  it('lists the sections in the order of their blocks, "Finance & Payments" just above Account, and scrolls to it; the entry stays active', () => {
    renderPage();
    const blocks = [...document.querySelectorAll('[data-section]')].map((b) => b.getAttribute('data-section'));
    expect(blocks).toHaveLength(32);
    expect(blocks.slice(-2)).toEqual(['financePayments', 'account']);
    const index = screen.getByRole('navigation', { name: 'Settings sections' });
    const labels = within(index)
      .getAllByRole('button')
      .map((b) => b.textContent?.trim());
    expect(labels).toEqual(blocks.map((id) => settingsSections.find((s) => s.id === id)!.label));
    const button = screen.getByRole('button', { name: /Finance & Payments/ });
    fireEvent.click(button);
    expect(Element.prototype.scrollIntoView).toHaveBeenCalledWith({ behavior: 'smooth', block: 'start' });
    fireEvent.scroll(window);
    expect(button.getAttribute('aria-current')).toBe('true');
  });
});
