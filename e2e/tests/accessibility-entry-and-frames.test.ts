// The way in and the frames around every screen, checked by axe-core in Chromium through the
// loopback host against the stand-in school server: the sign-in pages, the role switch, the
// unlock form at the start page and over a frame, the school's sign-up, e-mail check and set-up
// wizard, staff self sign-up, the three role frames, the Sync Centre and the widget kits'
// gallery. Each page is looked at in the desktop window's size and a small laptop's, with a
// screenshot of each kept under test-results/ui-review/ for anyone to look at; neither size may
// break a WCAG 2 A or AA rule. Each page asks for reduced motion, so a notice passing by is
// checked at rest, never half faded in.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { installAxe } from '../support/axe';
import { settled } from '../support/browser';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const SHOTS = join(import.meta.dirname, '..', 'test-results', 'ui-review');

const SIZES = [
  { name: '1200x800', width: 1200, height: 800 },
  { name: '1024x640', width: 1024, height: 640 },
] as const;

interface Violation {
  rule: string;
  help: string;
  nodes: string[];
}

let rig: SchoolRig;

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

/** The WCAG 2 A and AA rules the page breaks, each with the elements that break it. */
async function axeViolations(page: Page): Promise<Violation[]> {
  await installAxe(page);
  return page.evaluate(async () => {
    const axe = (
      window as unknown as { axe: { run(context: Document, options: object): Promise<{ violations: any[] }> } }
    ).axe;
    const { violations } = await axe.run(document, { runOnly: ['wcag2a', 'wcag2aa'] });
    return violations.map((violation) => ({
      rule: violation.id as string,
      help: violation.help as string,
      nodes: (violation.nodes as Array<{ target: string[]; failureSummary?: string }>).map(
        ({ target, failureSummary }) => `${target.join(' ')}: ${(failureSummary ?? '').replace(/\s+/g, ' ')}`,
      ),
    }));
  });
}

/**
 * Looks at the page in each window size: a screenshot under `name`, then axe. Answers every
 * violation found, marked with the size it was found in.
 */
async function review(page: Page, name: string): Promise<Violation[]> {
  const found: Violation[] = [];
  for (const size of SIZES) {
    await page.setViewportSize({ width: size.width, height: size.height });
    // Layout and any transition settle at the new size before the picture and the check.
    await settled(page);
    await page.screenshot({ path: join(SHOTS, `${name}-${size.name}.png`) });
    for (const violation of await axeViolations(page))
      found.push({ ...violation, rule: `${violation.rule} (${size.name})` });
  }
  return found;
}

/**
 * What Chromium hands a screen reader for the element at `selector`: its name, its description
 * and whether it is marked invalid, read from the browser's own accessibility tree.
 */
async function announced(
  page: Page,
  selector: string,
): Promise<{ name?: string; description?: string; invalid?: string }> {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    const [node] = nodes;
    const invalid = node.properties?.find((property) => property.name === 'invalid')?.value.value;
    return {
      name: node.name?.value,
      description: node.description?.value,
      invalid: invalid === undefined ? undefined : String(invalid),
    };
  } finally {
    await cdp.detach();
  }
}

describe('the sign-in pages, before anyone has signed in', () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await rig.openApp());
  });
  afterAll(() => context?.close());

  const form = (page: Page, name: string) => page.locator(`form[aria-label="${name}"]`).waitFor();

  it.each([
    ['login', '/login', 'Admin'],
    ['login-admin', '/login/admin', 'Admin'],
    ['login-teacher', '/login/teacher', 'Teacher'],
    ['login-non-teaching-staff', '/login/non-teaching-staff', 'Non'],
  ])('%s', async (name, path, heading) => {
    await page.goto(`${rig.host.origin}${path}`);
    await page.getByRole('heading', { name: new RegExp(`^${heading}.* Login$`, 'i') }).waitFor();
    expect(await review(page, name)).toEqual([]);
  });

  it('login-role-choice: the switch to another role, focused once it opens', async () => {
    await page.goto(`${rig.host.origin}/login/teacher`);
    await page.getByRole('button', { name: 'Click here' }).click();
    await page.getByRole('combobox').waitFor();
    // The button that opened the choice is gone: focus must not fall back to the page's start.
    expect(await page.evaluate(() => document.activeElement?.tagName)).toBe('SELECT');
    expect(await review(page, 'login-role-choice')).toEqual([]);
  });

  it('login-touched: the sign-in form sent empty', async () => {
    await page.goto(`${rig.host.origin}/login/admin`);
    await page.getByRole('button', { name: 'Sign in' }).click();
    expect(await review(page, 'login-touched')).toEqual([]);
  });

  it('login-typed-errors: a typed value that breaks its rule keeps its name and is described by the error', async () => {
    await page.goto(`${rig.host.origin}/login/admin`);
    // The placeholder was the only place the error showed, and typed text hides it.
    const fields = [
      ['#signin-email', 'head@school', 'Email', 'Enter a valid email'],
      ['#signin-password', 'abc', 'Password', 'Password must be at least six characters'],
    ] as const;
    for (const [selector, typed] of fields) {
      await page.fill(selector, typed);
      await page.locator(selector).blur();
    }
    for (const [selector, , name, error] of fields) {
      expect(await announced(page, selector)).toEqual({ name, description: error, invalid: 'true' });
      await expect.poll(() => page.getByText(error, { exact: true }).isVisible()).toBe(true);
    }
    expect(await review(page, 'login-typed-errors')).toEqual([]);
  });

  it('signup-admin: the school account signs up in place', async () => {
    await page.goto(`${rig.host.origin}/login/admin`);
    await page.getByRole('button', { name: 'Sign up' }).click();
    await form(page, 'Admin Sign Up');
    expect(await review(page, 'signup-admin')).toEqual([]);
  });

  it('kit-gallery: every widget of both kits, as the screens use them', async () => {
    await page.goto(`${rig.host.origin}/kit-gallery`);
    await page.waitForSelector('[data-gallery="ready"]');
    expect(await review(page, 'kit-gallery')).toEqual([]);
  });

  it.each([
    ['signup-teacher', '/signup/teacher'],
    ['signup-non-teaching', '/signup/non-teaching'],
  ])('%s: staff self sign-up', async (name, path) => {
    await page.goto(`${rig.host.origin}${path}`);
    await page.getByLabel('School join code').waitFor();
    expect(await review(page, name)).toEqual([]);
  });
});

describe('a new school from sign-up to the last set-up step', () => {
  let context: BrowserContext;
  let page: Page;
  const email = `a11y-${Date.now()}@new.school`;
  const password = 'a11y-school-pass';

  beforeAll(async () => {
    ({ context, page } = await rig.openApp());
  });
  afterAll(() => context?.close());

  it('verify-email', async () => {
    await page.goto(`${rig.host.origin}/login/admin`);
    await page.getByRole('button', { name: 'Sign up' }).click();
    await page.fill('#signin-email', email);
    await page.fill('#signin-password', password);
    await page.locator('form[aria-label="Admin Sign Up"] button[type="submit"]').click();
    await page.waitForURL(`${rig.host.origin}/verify-email`);
    await page.getByLabel('Verification code').waitFor();
    expect(await review(page, 'verify-email')).toEqual([]);
  });

  it('welcome: the school names itself', async () => {
    const [code] = await rig.mailedCodes(email);
    await page.getByLabel('Verification code').fill(code);
    await page.getByRole('button', { name: 'Verify' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome`);
    await page.locator('#school-name').waitFor();
    expect(await review(page, 'welcome')).toEqual([]);
  });

  it('setup-step-1 .. setup-step-7: every step of the wizard', async () => {
    await page.fill('#school-name', 'Accessible Academy');
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome/setup`);
    await page.getByRole('button', { name: 'Save and Continue' }).waitFor();
    const found = await review(page, 'setup-step-1');

    // Every step but the last marked done on the stand-in, so a fresh sign-in opens the wizard
    // at step 7 with all the dots open.
    const storage = rig.server.services.storage;
    const { id } = storage.db
      .prepare("SELECT id FROM records WHERE collection = 'schools' AND json_extract(data, '$.email') = ?")
      .get(email) as { id: string };
    const record = storage.getRecord('schools', id)!;
    const flags = [
      'basicSetupCompleted',
      'sessionSetupCompleted',
      'systemConfigurationSet',
      'attendanceSettingsSet',
      'feesStructureSet',
      'profileCompleted',
    ];
    record.data.accountSetup = {
      ...(record.data.accountSetup ?? {}),
      ...Object.fromEntries(flags.map((flag) => [flag, true])),
    };
    storage.putRecord(record);

    await page.goto(`${rig.host.origin}/login/admin`);
    await page.fill('#signin-email', email);
    await page.fill('#signin-password', password);
    await page.getByRole('button', { name: 'Sign in' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome/setup`);
    const dots = page.getByRole('tablist', { name: 'Setup wizard steps' }).getByRole('tab');
    for (const step of [2, 3, 4, 5, 6, 7]) {
      await dots.nth(step - 1).click();
      await expect.poll(() => dots.nth(step - 1).getAttribute('aria-selected')).toBe('true');
      found.push(...(await review(page, `setup-step-${step}`)));
    }
    expect(found).toEqual([]);
  });
});

// Staff keep nothing on the computer, so their frame has no database to lock.
describe.each([
  ['admin', '/admin', true],
  ['teacher', '/teacher', true],
  ['non-teaching-staff', '/non-teaching-staff', false],
] as const)('the %s frame', (role, root, locksWhenIdle) => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await rig.openApp({ clock: true }));
    await rig.signInToRoot(page, role);
  });
  afterAll(() => context?.close());

  it(`frame-${role}: header, navigation, bell, sync pill and the root's notice`, async () => {
    await page.getByRole('navigation').waitFor();
    // Each role's home, once its screen has loaded.
    if (role === 'admin') await page.getByText(/from this computer's records/).waitFor({ timeout: PAGE_WAIT_MS });
    else if (role === 'teacher')
      await page.getByRole('region', { name: "Today's Schedule" }).waitFor({ timeout: PAGE_WAIT_MS });
    else await page.getByRole('region', { name: 'Welcome', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await review(page, `frame-${role}`)).toEqual([]);
  });

  it(`frame-${role}-nav: a sidebar link reached with the keyboard, then under the pointer`, async () => {
    const second = page.getByRole('navigation').getByRole('link').nth(1);
    const name = (await second.getAttribute('aria-label'))!;
    for (let presses = 0; presses < 30; presses += 1) {
      await page.keyboard.press('Tab');
      if (await second.evaluate((link) => link === document.activeElement)) break;
    }
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(name);
    const found = await review(page, `frame-${role}-nav-focus`);
    await second.hover();
    found.push(...(await review(page, `frame-${role}-nav-hover`)));
    expect(found).toEqual([]);
  });

  it(`sync-centre-${role}`, async () => {
    // Inside the page, as a link would: a reload would lock the database.
    await navigate(page, `${root}/sync`);
    await page.getByRole('heading', { name: 'Sync Centre' }).waitFor();
    await page
      .getByText(/Everything you save is kept on this computer first|nothing is kept on this computer/)
      .waitFor();
    expect(await review(page, `sync-centre-${role}`)).toEqual([]);
  });

  it(`unlock-${role}: the unlock form over the frame after the idle lock, then at the start page`, async () => {
    const found: Violation[] = [];
    if (locksWhenIdle) {
      // The quiet period starts once the first sync run, which reads the database, has ended.
      await page.getByRole('button', { name: /^All synced/ }).waitFor({ timeout: PAGE_WAIT_MS });
      // Work that a jump of the clock sets off (a timer's sync, a recount) may count as use and start
      // the quiet period again: the clock moves on until the lock has come, a few periods at most.
      const lock = page.locator('#unlock-password');
      for (let periods = 0; !(await lock.isVisible()); periods += 1) {
        if (periods === 4) throw new Error('The idle lock did not come after four quiet periods.');
        await page.clock.fastForward('15:01');
        await lock.waitFor({ timeout: 10_000 }).catch(() => undefined);
      }
      found.push(...(await review(page, `unlock-over-frame-${role}`)));
      // The frame underneath is out of the keyboard's reach too, not only the pointer's.
      for (let presses = 0; presses < 5; presses += 1) {
        await page.keyboard.press('Tab');
        expect(await page.evaluate(() => Boolean(document.activeElement?.closest('form[aria-label="Unlock"]')))).toBe(
          true,
        );
      }
    }
    await page.goto(`${rig.host.origin}/`);
    await page.locator('#unlock-password').waitFor();
    found.push(...(await review(page, `unlock-start-${role}`)));
    expect(found).toEqual([]);
  });
});
