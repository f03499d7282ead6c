/**
 * Sign-in, unlock, token refresh and sign-out against the real SQL bridge of
 * the shell's loopback host, through the page's own `DB`.
 */
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { startLoopbackHost, type LoopbackHost } from '@/testing/loopbackHost';
import {
  adminLoginData,
  memoryStorage,
  serverId,
  staffLoginData,
  teacherLoginData,
  tokenIssued,
} from '../testing/sessionFixtures';
import { readAuthSession } from './authSession';
import { signOut, countUnsentChanges, unsentChangesText } from './signOut';
import { loginAndRefreshToken } from './signIn';
import { startTokenRefresh, stopTokenRefresh } from './tokenRefresh';
import { endSession, unlockSession } from './unlock';
import { rawConnection } from '@/core/data/testing/rawConnection';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { databaseNameFor } from '@/core/data/databaseName';

const DAY = 86_400_000;
const PASSWORD = 'correct horse battery';

let host: LoopbackHost;
let local: Storage;
let session: Storage;

beforeAll(async () => {
  host = await startLoopbackHost();
});

afterAll(async () => {
  await host?.stop();
});

beforeEach(() => {
  local = memoryStorage();
  session = memoryStorage();
  vi.stubGlobal('localStorage', local);
  vi.stubGlobal('sessionStorage', session);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});

afterEach(() => {
  stopTokenRefresh();
  endSession();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

// Shaped as the teacher sign-in answers, with fields that have no column of their own.
const TEACHER_FIELDS = {
  firstName: 'Grace',
  lastName: 'Adebayo',
  email: 'grace@demo.school',
  role: 'TEACHER',
  noOfQuestions: 3,
  questions: [{ id: 'q1' }],
  school: { id: 'sch' },
  subjects: [{ subject: { id: 'm', name: 'Mathematics' }, classes: ['JSS 1'] }],
};

/** Signs a teacher in online and then forgets everything in memory, as closing the application does. */
async function signedInTeacher(extra: Record<string, unknown> = {}, now = Date.now()) {
  const id = serverId();
  const token = tokenIssued(now);
  const teacher = { id, ...TEACHER_FIELDS, permissions: ['a'], ...extra };
  const result = await loginAndRefreshToken({
    role: 'teacher',
    password: PASSWORD,
    data: teacherLoginData(teacher, token),
  });
  expect(result.error).toBeUndefined();
  return { id, token, teacher, result };
}

function restartApplication() {
  endSession();
  session.clear();
}

describe('online sign-in', () => {
  it.each([
    [
      'admin',
      adminLoginData,
      {
        name: 'Mirevald Demo College',
        email: 'admin@demo.school',
        accountSetup: { basicSetupCompleted: true },
        session: { id: 's1' },
      },
      'Mirevald Demo College',
      'schools',
    ],
    ['teacher', teacherLoginData, TEACHER_FIELDS, 'Grace', 'teachers'],
    [
      'non-teaching-staff',
      staffLoginData,
      {
        firstName: 'Tunde',
        lastName: 'Bakare',
        email: 's@demo.school',
        roleCategory: 'ADMINISTRATIVE',
        school: { id: 'x', name: 'Demo' },
        supervisor: null,
      },
      'Tunde',
      'non_teaching_staff',
    ],
  ] as const)(
    'as %s stores the session, the token and the own record, and never the password',
    async (role, makeData, fields, name, store) => {
      const id = serverId();
      const token = tokenIssued(Date.now());
      const result = await loginAndRefreshToken({ role, password: PASSWORD, data: makeData({ id, ...fields }, token) });

      expect(result.error).toBeUndefined();
      expect(result).toMatchObject({ success: true, user: { id, ...fields } });
      expect(readAuthSession()).toEqual({ id, name, type: role });
      expect(session.getItem('token')).toBe(token);
      expect(await DB.get(store, id)).toMatchObject({ id, ...fields });
      expect(await DB.getCurrentToken()).toBe(token);
      const everything = [local, session].flatMap((s) =>
        Array.from({ length: s.length }, (_, i) => s.getItem(s.key(i)!)),
      );
      expect(everything.join('\n')).not.toContain(PASSWORD);
    },
  );

  it("seals the token under the account's own key when another account's key is still in memory", async () => {
    const first = await loginAndRefreshToken({
      role: 'admin',
      password: 'another password',
      data: adminLoginData(
        { id: serverId(), name: 'Earlier School', email: 'earlier@demo.school' },
        tokenIssued(Date.now()),
      ),
    });
    expect(first.error).toBeUndefined();
    const id = serverId();
    const token = tokenIssued(Date.now());
    const second = await loginAndRefreshToken({
      role: 'teacher',
      password: PASSWORD,
      data: teacherLoginData({ id, ...TEACHER_FIELDS }, token),
    });
    expect(second.success).toBe(true);
    expect(await DB.getCurrentToken()).toBe(token);
  });

  it("gives a staff member's record the role the answer carries beside it", async () => {
    const id = serverId();
    const staff = {
      id,
      firstName: 'Tunde',
      lastName: 'Bakare',
      email: 's@demo.school',
      roleCategory: 'ADMINISTRATIVE',
    };
    const result = await loginAndRefreshToken({
      role: 'non-teaching-staff',
      password: PASSWORD,
      data: staffLoginData(staff, tokenIssued(Date.now())),
    });
    expect(result.error).toBeUndefined();
    expect(await DB.get('non_teaching_staff', id)).toMatchObject({ id, role: 'BURSAR' });
  });

  it('keeps a field only this computer has and lets a server list replace the stored one whole', async () => {
    const { id } = await signedInTeacher({ permissions: ['a', 'b', 'c'] });
    const stored = await DB.get('teachers', id);
    await DB.put('teachers', { ...stored, specialization: 'kept here' }, false);
    restartApplication();

    const token = tokenIssued(Date.now());
    const again = await loginAndRefreshToken({
      role: 'teacher',
      password: PASSWORD,
      data: teacherLoginData({ id, ...TEACHER_FIELDS, permissions: ['x'] }, token),
    });
    expect(again.user).toMatchObject({ specialization: 'kept here', permissions: ['x'] });
    expect(await DB.get('teachers', id)).toMatchObject({ specialization: 'kept here', permissions: ['x'] });
  });

  it.each([
    ['an unknown role', { role: 'parent', data: {} }, '[initDB] Unknown role "parent"'],
    [
      'no user record',
      { role: 'teacher', data: { teacherLogin: { token: 't', teacher: null } } },
      '[initDB] Could not extract userId',
    ],
    [
      'a user record without id',
      { role: 'admin', data: { login: { token: 't', admin: { name: 'x' } } } },
      '[initDB] Could not extract userId',
    ],
  ])('fails with %s', async (_name, args, message) => {
    const result = await loginAndRefreshToken({ password: PASSWORD, ...args });
    expect(result).toEqual({ success: false, error: message });
    expect(readAuthSession()).toBeNull();
  });
});

describe('unlock', () => {
  it('opens the database offline and restores the token only after the own record opened', async () => {
    const { id, token } = await signedInTeacher();
    restartApplication();

    const result = await unlockSession(PASSWORD, id, 'teacher', 'teachers');
    expect(result).toMatchObject({ success: true, user: { id, firstName: 'Grace' } });
    expect(DB.isLocked()).toBe(false);
    expect(session.getItem('token')).toBe(token);
  });

  it('refuses a wrong password, stays locked and restores no token', async () => {
    const { id } = await signedInTeacher();
    restartApplication();

    const result = await unlockSession('wrong password', id, 'teacher', 'teachers');
    expect(result).toMatchObject({ success: false, error: 'Invalid password', authenticationFailed: true });
    expect(DB.isLocked()).toBe(true);
    expect(session.getItem('token')).toBeNull();
  });

  it('refuses without a stored token and ends the session', async () => {
    const id = serverId();
    const result = await unlockSession(PASSWORD, id, 'admin', 'schools');
    expect(result).toMatchObject({
      success: false,
      error: 'No stored session. Please login online first',
      authenticationFailed: false,
    });
    expect(DB.isLocked()).toBe(true);
  });

  it('refuses when the own record is missing', async () => {
    const { id } = await signedInTeacher();
    await rawConnection(DB).execute('DELETE FROM teachers WHERE id = ?', [id]);
    restartApplication();

    const result = await unlockSession(PASSWORD, id, 'teacher', 'teachers');
    expect(result).toMatchObject({ success: false, error: 'Local data unavailable — please reconnect and sync' });
    expect(DB.isLocked()).toBe(true);
  });

  it('opens the teacher database for a role it does not know', async () => {
    const { id } = await signedInTeacher();
    restartApplication();
    expect(await unlockSession(PASSWORD, id, 'librarian', 'teachers')).toMatchObject({ success: true });
  });

  describe('after the token expired', () => {
    const signedInAt = Date.UTC(2025, 2, 1, 9, 0, 0);

    it.each([
      [13, true],
      [15, false],
    ])('%d days after the last server contact: unlocked %s', async (days, unlocked) => {
      vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'], now: signedInAt });
      const { id } = await signedInTeacher({}, signedInAt);
      restartApplication();
      vi.setSystemTime(signedInAt + days * DAY);

      const client = { mutate: vi.fn() };
      const result = await unlockSession(PASSWORD, id, 'teacher', 'teachers', client);
      if (unlocked) {
        expect(result.success).toBe(true);
        await vi.advanceTimersByTimeAsync(2 * 3_600_000);
        expect(client.mutate).not.toHaveBeenCalled();
      } else {
        const date = new Date(signedInAt).toLocaleDateString();
        expect(result).toMatchObject({ success: false, authenticationFailed: false });
        expect(result.error).toBe(
          `This computer last reached the server on ${date}. Offline sign-in works for 14 days after that. ` +
            'Connect to the internet and sign in online; your saved work stays on this computer.',
        );
        expect(DB.isLocked()).toBe(true);
      }
    });

    it("takes the token's issue time when no server contact was recorded", async () => {
      vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'], now: signedInAt });
      // Issued ten days before the sign-in that stored it.
      const id = serverId();
      const token = tokenIssued(signedInAt, 3_600_000, 10 * DAY);
      await loginAndRefreshToken({
        role: 'teacher',
        password: PASSWORD,
        data: teacherLoginData({ id, ...TEACHER_FIELDS }, token),
      });
      await DB.setMeta('lastOnlineCheck', null);
      restartApplication();
      vi.setSystemTime(signedInAt + 5 * DAY);

      const result = await unlockSession(PASSWORD, id, 'teacher', 'teachers');
      expect(result.success).toBe(false);
      expect(result.error).toContain(new Date(signedInAt - 10 * DAY).toLocaleDateString());
    });
  });

  it('starts the refresh with what is left of a live token', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    const { id } = await signedInTeacher();
    restartApplication();
    const client = {
      mutate: vi.fn(async () => ({
        data: { teacherRefreshToken: { token: tokenIssued(Date.now()), expiresIn: '3600' } },
      })),
    };

    await unlockSession(PASSWORD, id, 'teacher', 'teachers', client);
    // About 3,600 s are left: the renewal comes at 80 % of that.
    await vi.advanceTimersByTimeAsync(2_870_000);
    expect(client.mutate).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(client.mutate).toHaveBeenCalledTimes(1);
  });
});

describe('a database damaged on disk', () => {
  /** Overwrites the file's header, as a failing disk or a stray program might. */
  function damage(id: string): string {
    const name = `${databaseNameFor('teacher', id)}.db`;
    const file = join(host.appDataDir, name);
    const bytes = readFileSync(file);
    bytes.fill(0x41, 0, 100);
    writeFileSync(file, bytes);
    return name;
  }

  it.each([
    {
      how: 'an unlock',
      comeBack: async (id: string) => {
        const result = await unlockSession(PASSWORD, id, 'teacher', 'teachers');
        expect(result.success).toBe(false);
        return result.error;
      },
      tells: /kept aside as "[^"]+" and nothing was deleted\. Sign in online to fetch a fresh copy from the server\.$/,
    },
    {
      how: 'an online sign-in',
      comeBack: async (id: string) => {
        const result = await loginAndRefreshToken({
          role: 'teacher',
          password: PASSWORD,
          data: teacherLoginData({ id, ...TEACHER_FIELDS, permissions: ['a'] }, tokenIssued(Date.now())),
        });
        expect(result.success).toBe(true);
        expect(readAuthSession()).toMatchObject({ id, type: 'teacher' });
        return result.notice;
      },
      tells: /kept aside as "[^"]+" and nothing was deleted\. A fresh copy is being fetched from the server\.$/,
    },
  ])('is set aside and the user told in plain words at $how', async ({ comeBack, tells }) => {
    const { id } = await signedInTeacher();
    await DB.close();
    endSession();
    const name = damage(id);

    const told = await comeBack(id);
    expect(told).toMatch(tells);
    expect(told).toContain('The school data saved on this computer was damaged.');
    const [aside] = readdirSync(host.appDataDir).filter((file) => file.startsWith(`${name}.damaged-`));
    expect(told).toContain(`"${aside}"`);
  });
});

describe('token refresh', () => {
  it('renews at 80 % of the lifetime, stores the new token sealed and schedules from the new lifetime', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    await signedInTeacher();
    const renewed = tokenIssued(Date.now(), 100_000);
    const mutate = vi.fn(async () => ({ data: { teacherRefreshToken: { token: renewed, expiresIn: '100' } } }));

    startTokenRefresh({ mutate }, 'teacher', '3600');
    // Someone keeps working, so the idle lock stays away.
    for (let minute = 0; minute < 47; minute++) {
      DB.touchActivity();
      await vi.advanceTimersByTimeAsync(60_000);
    }
    await vi.advanceTimersByTimeAsync(59_999);
    expect(mutate).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(mutate).toHaveBeenCalledWith(expect.objectContaining({ fetchPolicy: 'no-cache' }));
    await vi.waitFor(async () => expect(await DB.getCurrentToken()).toBe(renewed));
    expect(session.getItem('token')).toBe(renewed);
    await vi.advanceTimersByTimeAsync(80_000);
    expect(mutate).toHaveBeenCalledTimes(2);
  });

  it('retries after 5 minutes when a renewal fails and stops when the server gives no token', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    const mutate = vi
      .fn()
      .mockRejectedValueOnce(new Error('offline'))
      .mockResolvedValueOnce({ data: { refreshToken: { token: null } } });

    startTokenRefresh({ mutate }, 'admin', '20');
    await vi.advanceTimersByTimeAsync(16_000);
    expect(mutate).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(300_000);
    expect(mutate).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(10 * 3_600_000);
    expect(mutate).toHaveBeenCalledTimes(2);
  });

  it('schedules nothing more when stopped while a renewal is in flight', async () => {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    let answer!: (value: unknown) => void;
    const mutate = vi.fn(() => new Promise((resolve) => (answer = resolve)));

    startTokenRefresh({ mutate } as never, 'admin', '20');
    await vi.advanceTimersByTimeAsync(16_000);
    stopTokenRefresh();
    answer({ data: { refreshToken: { token: tokenIssued(Date.now()), expiresIn: '20' } } });
    await vi.advanceTimersByTimeAsync(10 * 3_600_000);
    expect(mutate).toHaveBeenCalledTimes(1);
    expect(session.getItem('token')).toBeNull();
  });
});

describe('sign-out', () => {
  async function tableCount(): Promise<number> {
    const rows = await rawConnection(DB).select<{ n: number }>(
      "SELECT count(*) AS n FROM sqlite_master WHERE type IN ('table', 'view')",
    );
    return Number(rows[0].n);
  }

  it('counts unsent changes and words the warning for one and for several', async () => {
    const { id } = await signedInTeacher();
    expect(await countUnsentChanges()).toBe(0);
    await DB.put('teachers', { ...(await DB.get('teachers', id)), firstName: 'Changed' }, true);
    expect(await countUnsentChanges()).toBe(1);

    expect(unsentChangesText(1)).toMatch(/^1 change hasn't reached the server yet\. Signing out removes/);
    expect(unsentChangesText(3)).toMatch(/^3 changes haven't reached the server yet\./);
    expect(unsentChangesText(3)).toMatch(/ Sign out anyway\?$/);
  });

  it("stops the engine before the wipe, then leaves no tables, no storage but this computer's preferences, and no key", async () => {
    await signedInTeacher();
    local.setItem('mirevald_teacher_prefs', '{}');
    const steps: string[] = [];
    const engine = {
      stop: () => {
        steps.push(`engine stopped with ${DB.isOpen() ? 'the database still there' : 'no database'}`);
      },
    };
    const wipe = DB.wipeAll.bind(DB);
    vi.spyOn(DB, 'wipeAll').mockImplementation(async () => {
      steps.push('wipe');
      await wipe();
    });
    const dispatched: string[] = [];

    await signOut({
      navigate: (path) => steps.push(`go to ${path}`),
      dispatch: (action) => dispatched.push(JSON.stringify(action)),
      clearCache: async () => steps.push('cache cleared'),
      engine,
    });

    expect(steps).toEqual(['go to /login', 'cache cleared', 'engine stopped with the database still there', 'wipe']);
    expect(await tableCount()).toBe(0);
    expect(local.length + session.length).toBe(1);
    expect(local.getItem('mirevald_teacher_prefs')).toBe('{}');
    expect(DB.isLocked()).toBe(true);
    expect(dispatched[0]).toContain('Logging out...');
    expect(dispatched.at(-1)).toContain('Logged out successfully');
  });

  it("still clears storage and ends the session when no database is open, keeping only this computer's preferences", async () => {
    await DB.close();
    local.setItem('auth', '{}');
    local.setItem('mirevald_teacher_prefs', '{"compactView":true}');
    local.setItem('draft_u1_notes', 'typed');
    const dispatched: string[] = [];
    await signOut({
      navigate: () => {},
      dispatch: (a) => dispatched.push(JSON.stringify(a)),
      clearCache: async () => {},
    });
    expect(local.length).toBe(1);
    expect(local.getItem('mirevald_teacher_prefs')).toBe('{"compactView":true}');
    expect(dispatched.at(-1)).toContain('Logged out successfully');
  });
});
