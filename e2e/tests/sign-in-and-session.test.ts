// The main road in Chromium through the loopback host, against the stand-in
// school server: sign in as each role, unlock offline at the start page
// within 14 days of the last server contact and not after, the idle lock over
// the frame, sign-out with unsent changes, the kiosk path, the blocked
// context menu, the school room across a socket drop, and the throttle's
// message after too many failed attempts.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { ACCOUNTS, advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const DAY = 86_400_000;

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

/** A fresh browser profile on the start page, with the page's clock under the test's control. */
const openApp = () => rig.openApp({ clock: true });

async function unlock(page: Page, password: string) {
  await page.fill('#unlock-password', password);
  await page.getByRole('button', { name: 'Unlock' }).click();
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true }).first().waitFor();

/** Collects every text containing `needle` that the page shows from now on, across loads; answers a reader. */
async function watchTexts(page: Page, needle: string): Promise<() => Promise<string[]>> {
  const watch = (needle: string) => {
    const seen: string[] = [];
    (window as unknown as { seenTexts: string[] }).seenTexts = seen;
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of [record.target, ...record.addedNodes]) {
          const text = node.textContent ?? '';
          if (text.includes(needle)) seen.push(text);
        }
      }
    }).observe(document, { childList: true, characterData: true, subtree: true });
  };
  await page.addInitScript(watch, needle);
  await page.evaluate(watch, needle);
  return () => page.evaluate(() => (window as unknown as { seenTexts: string[] }).seenTexts);
}

async function databaseTables(page: Page, dbName: string): Promise<number> {
  const rows = await pageSql<{ n: number }>(
    page,
    `sqlite:${dbName}.db`,
    "SELECT count(*) AS n FROM sqlite_master WHERE type IN ('table', 'view')",
  );
  return Number(rows[0].n);
}

const adminHome = (page: Page) => page.getByRole('heading', { name: 'Welcome to MirevaldTanso', exact: true });
const teacherHome = (page: Page) => page.getByRole('heading', { name: /^Good (morning|afternoon|evening), / });
const staffHome = (page: Page) => page.getByRole('region', { name: 'Welcome', exact: true });

describe('sign-in at each role page', () => {
  it.each([
    ['admin', '/admin', adminHome],
    ['teacher', '/teacher', teacherHome],
    ['non-teaching-staff', '/non-teaching-staff', staffHome],
  ] as const)(
    'as %s lands on %s, with no "Back online" from an app that never went offline',
    async (role, path, home) => {
      const { context, page } = await openApp();
      try {
        await page.waitForURL(`${rig.host.origin}/login`);
        const seen = await watchTexts(page, 'Back online');
        await rig.signIn(page, role);
        await page.waitForURL(`${rig.host.origin}${path}`);
        await home(page).waitFor({ timeout: PAGE_WAIT_MS });
        expect(await page.evaluate(() => sessionStorage.getItem('token'))).toMatch(/\..+\./);
        // The first full sync runs only once the connection check has answered (staff screens keep no local data).
        await page.getByRole('button', { name: /^(All synced|Online)/ }).waitFor({ timeout: LONG_WAIT_MS });
        expect(await seen()).toEqual([]);
      } finally {
        await context.close();
      }
    },
  );

  it.each([
    ['/login/admin', 'teacher', "This account is a teacher's: use the teacher sign-in."],
    [
      '/login/teacher',
      'non-teaching-staff',
      "This account is a non-teaching staff member's: use the non-teaching staff sign-in.",
    ],
    ['/login/non-teaching-staff', 'admin', "This account is the school administrator's: use the admin sign-in."],
  ] as const)('on %s the details of a %s name the right form', async (form, account, message) => {
    const { context, page } = await openApp();
    try {
      await page.goto(`${rig.host.origin}${form}`);
      await page.fill('#signin-email', ACCOUNTS[account].email);
      await page.fill('#signin-password', ACCOUNTS[account].password);
      await page.getByRole('button', { name: 'Sign in' }).click();
      await toast(page, message);
      expect(new URL(page.url()).pathname).toBe(form);
    } finally {
      await context.close();
    }
  });

  it("shows the server's message for a wrong password", async () => {
    const { context, page } = await openApp();
    try {
      await rig.signIn(page, 'teacher', 'not-the-password');
      await toast(page, 'Incorrect email or password.');
      expect(new URL(page.url()).pathname).toBe('/login/teacher');
    } finally {
      await context.close();
    }
  });

  it('says when to try again after too many failed attempts', async () => {
    const email = 'locked-out@demo.school';
    const attempt =
      'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }';
    for (let i = 0; i < 5; i++)
      await expect(rig.graphql(attempt, { email, password: `guess-${i}` })).rejects.toThrow(
        'Incorrect email or password.',
      );
    const { context, page } = await openApp();
    try {
      await page.goto(`${rig.host.origin}/login/teacher`);
      await page.fill('#signin-email', email);
      await page.fill('#signin-password', 'one-more-guess');
      await page.getByRole('button', { name: 'Sign in' }).click();
      await toast(page, 'Too many failed sign-in attempts. Try again in 15 minutes.');
    } finally {
      await context.close();
    }
  });
});

describe('a signed-in administrator', () => {
  let context: BrowserContext;
  let page: Page;
  let schoolId: string;
  const adminDb = () => `mirevald-admin-${schoolId}`;

  beforeAll(async () => {
    ({ context, page } = await openApp());
    schoolId = await rig.signInToRoot(page, 'admin');
  });

  afterAll(async () => {
    await context?.close();
  });

  it('joins the school room, and leaves, authenticates and joins again across a socket drop', async () => {
    // socket.io sends over long-polling until it upgrades to a WebSocket: both carry the events.
    const sent: string[] = [];
    page.on('websocket', (ws) => ws.on('framesent', ({ payload }) => sent.push(String(payload))));
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes('/socket-io/'))
        sent.push(...(request.postData() ?? '').split('\x1e'));
    });
    await expect.poll(() => rig.server.schoolRoomSize(schoolId), { timeout: PAGE_WAIT_MS }).toBe(1);

    await rig.faults({ serverDown: true });
    await expect.poll(() => rig.server.schoolRoomSize(schoolId), { timeout: PAGE_WAIT_MS }).toBe(0);
    await rig.faults({ serverDown: false });
    await expect.poll(() => rig.server.schoolRoomSize(schoolId), { timeout: PAGE_WAIT_MS }).toBe(1);

    // The browser reports what it sent a little after the stand-in has acted on it.
    const events = () => sent.map((frame) => /^42\["(\w+)"/.exec(frame)?.[1]).filter(Boolean);
    await expect.poll(events).toEqual(['leaveSchoolRoom', 'authenticate', 'joinSchoolRoom']);
  });

  it('opens no context menu on a right-click, in text fields neither', async () => {
    const prevented = await page.evaluate(() => {
      const input = document.body.appendChild(document.createElement('input'));
      const onField = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      const onPage = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      input.dispatchEvent(onField);
      document.body.dispatchEvent(onPage);
      input.remove();
      return [onField.defaultPrevented, onPage.defaultPrevented];
    });
    expect(prevented).toEqual([true, true]);
  });

  it('locks after 15 minutes without activity and unlocks over the same frame', async () => {
    // The home screen's chunk may still be on its way under load.
    const home = adminHome(page);
    await home.waitFor({ timeout: PAGE_WAIT_MS });
    await home.evaluate((element: HTMLElement) => {
      element.dataset.mark = 'before the lock';
    });
    // Every database read counts as activity, the screens' reloads after a sync run too: the quiet
    // period starts once the run that followed the reconnect above has ended.
    await page.getByRole('button', { name: /^All synced/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.clock.fastForward('14:00');
    expect(await page.locator('#unlock-password').count()).toBe(0);
    await page.clock.fastForward('01:01');
    // A sync run the jump set off reads the database, which is activity: the quiet period may then
    // end a little later on the page's clock, so the clock keeps moving until the lock shows.
    await advanceUntil(page, async () => (await page.locator('#unlock-password').count()) > 0, 'the idle lock');

    await unlock(page, 'wrong password');
    await toast(page, 'Invalid password');
    await unlock(page, ACCOUNTS.admin.password);
    await page.locator('#unlock-password').waitFor({ state: 'detached' });
    expect(new URL(page.url()).pathname).toBe('/admin');
    expect(await adminHome(page).getAttribute('data-mark')).toBe('before the lock');
  });

  it("locks by the header's Lock; an unlock sent while a wrong password is still being checked is checked after it, and opens", async () => {
    // The header's Lock locks at once, as the idle period would.
    await page.getByRole('link', { name: 'Lock', exact: true }).click();
    await page.locator('#unlock-password').waitFor();
    // The second submit follows at once, while the first password's key is still being derived.
    await page.fill('#unlock-password', 'wrong password');
    await page.locator('#unlock-password').press('Enter');
    await page.fill('#unlock-password', ACCOUNTS.admin.password);
    await page.locator('#unlock-password').press('Enter');
    await page.locator('#unlock-password').waitFor({ state: 'detached' });
    expect(new URL(page.url()).pathname).toBe('/admin');
    expect(await page.getByText('Invalid password', { exact: true }).count()).toBe(0);
  });

  it('unlocks offline at the start page within 14 days of the last server contact and refuses after', async () => {
    // A store's sync that the server answered before going down records the contact when it has
    // stored the answer, by the page's clock: once that clock has jumped, that would be day 13.
    await page.getByRole('button', { name: /^All synced/ }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ serverDown: true });
    try {
      const signedInAt = await page.evaluate(() => Date.now());
      await page.clock.setSystemTime(signedInAt + 13 * DAY);
      await page.goto(`${rig.host.origin}/`);
      await page.getByText('Welcome, Mirevald Demo College').waitFor();
      await unlock(page, 'wrong password');
      await toast(page, 'Invalid password');
      await unlock(page, ACCOUNTS.admin.password);
      await page.waitForURL(`${rig.host.origin}/admin`);

      // The unlock at day 13 reached no server: the last contact is still the sign-in.
      await page.clock.setSystemTime(signedInAt + 15 * DAY);
      await page.goto(`${rig.host.origin}/`);
      await unlock(page, ACCOUNTS.admin.password);
      await page
        .getByText(/^This computer last reached the server on .+ Offline sign-in works for 14 days after that\./)
        .first()
        .waitFor();
      await page.waitForURL(`${rig.host.origin}/login/admin`);
    } finally {
      await rig.faults({ serverDown: false });
    }
  });

  it('warns about unsent changes at sign-out and then leaves the database with no tables', async () => {
    await page.goto(`${rig.host.origin}/`);
    await page.getByText('Welcome, Mirevald Demo College').waitFor();
    // Stamped by the page's own (fast-forwarded) clock, as the page would stamp it.
    const createdAt = await page.evaluate(() => new Date().toISOString());
    await pageSql(
      page,
      `sqlite:${adminDb()}.db`,
      "INSERT INTO sync_log (id, store_name, record_id, operation, payload, status, created_at) VALUES ('c1', 'subjects', 'local_1', 'create', '{}', 'pending', ?)",
      [createdAt],
      true,
    );

    await page.getByRole('button', { name: 'Logout' }).click();
    await page
      .getByRole('dialog', { name: 'Unsynced changes' })
      .getByText(/^1 change hasn't reached the server yet\./)
      .waitFor();
    expect(await databaseTables(page, adminDb())).toBeGreaterThan(0);
    await page.getByRole('dialog', { name: 'Unsynced changes' }).getByRole('button', { name: 'Ok' }).click();

    await page.waitForURL(`${rig.host.origin}/login`);
    await toast(page, 'Logged out successfully');
    expect(await databaseTables(page, adminDb())).toBe(0);
    expect(await page.evaluate(() => [localStorage.length, sessionStorage.length])).toEqual([0, 0]);
  });
});

describe('the connection', () => {
  it('turns offline at the first request that fails, with the clock stopped so no probe can tell', async () => {
    const { context, page } = await openApp();
    try {
      await rig.signInToRoot(page, 'admin');
      await page.getByRole('button', { name: /^All synced/ }).waitFor({ timeout: PAGE_WAIT_MS });
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
      await rig.faults({ serverDown: true });
      try {
        await navigate(page, '/admin/notifications');
        await page.getByRole('button', { name: /^Offline/ }).waitFor();
      } finally {
        await rig.faults({ serverDown: false });
      }
    } finally {
      await context.close();
    }
  });
});

describe('paths outside the role trees', () => {
  it('opens the kiosk without a stored session or an unlock', async () => {
    const { context, page } = await openApp();
    try {
      await page.goto(`${rig.host.origin}/kiosk/class/device-123`);
      // No screen has that key: the kiosk itself answers, with no sign-in in the way.
      await page.getByRole('heading', { name: "This screen isn't set up" }).waitFor();
      expect(await page.locator('#unlock-password, #signin-email').count()).toBe(0);
      expect(new URL(page.url()).pathname).toBe('/kiosk/class/device-123');
    } finally {
      await context.close();
    }
  });

  it.each(['/nowhere', '/admin/nowhere'])('shows the not-found page at %s', async (path) => {
    const { context, page } = await openApp();
    try {
      await page.goto(`${rig.host.origin}${path}`);
      await page.getByText('404 - Page Not Found').waitFor();
      await page.getByText(`No page found at ${path}`).waitFor();
    } finally {
      await context.close();
    }
  });
});
