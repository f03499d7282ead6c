// The settings pages of the three roles, the help centre, the notifications
// page, the bell's panel and the backup panel, checked with axe-core in
// Chromium at a small laptop's window size: no WCAG 2 A/AA violation, with
// every settings section open for editing so the forms are checked too.
// The admin's settings page holds the backup panel; the teacher's holds it in
// the sync section. Each page asks for reduced motion, so a notice passing by
// (such as "Back online") is checked at rest, never half faded in.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { installAxe } from '../support/axe';
import { settled } from '../support/browser';
import { navigate, startSchoolRig, type DemoAccount, type SchoolRig } from '../support/schoolRig';

interface PageCase {
  name: string;
  path: string;
  /** Resolves once the page shows what is to be checked. */
  ready: (page: Page) => Promise<unknown>;
  /** Brings the page into the state to check (forms open, a search typed, a panel open). */
  act?: (page: Page) => Promise<unknown>;
}

const settingsSections = (page: Page) => page.getByRole('navigation', { name: 'Settings sections' }).waitFor();

/** Opens every section that has an "Edit" button, so its form is on the page. */
async function editEverySection(page: Page) {
  const edits = page.locator('[data-section]').getByRole('button', { name: 'Edit', exact: true });
  for (let n = await edits.count(); n > 0; n = await edits.count()) {
    await edits.first().click();
    // Each click turns one "Edit" into "Save"; wait for that before the next.
    await expect.poll(() => edits.count()).toBeLessThan(n);
  }
}

async function searchHelp(page: Page, text: string) {
  await page.getByLabel('Search help').fill(text);
}

const helpCases = (path: string): PageCase[] => [
  {
    name: `${path} with an answer open`,
    path,
    ready: (page) => page.getByLabel('Search help').waitFor(),
    act: async (page) => {
      await searchHelp(page, 'report');
      await page.getByRole('region', { name: 'Help results' }).locator('button[aria-expanded="false"]').first().click();
      await page.locator('button[aria-expanded="true"]').first().waitFor();
    },
  },
  {
    name: `${path} with no results and the contact form`,
    path,
    ready: (page) => page.getByLabel('Search help').waitFor(),
    act: async (page) => {
      await searchHelp(page, 'qqqzzzxx');
      await page.getByText('Still need help?').waitFor();
    },
  },
];

const settingsCase = (path: string): PageCase => ({
  name: `${path} with every section editing`,
  path,
  ready: settingsSections,
  act: editEverySection,
});

const CASES: Array<[DemoAccount, PageCase[]]> = [
  [
    'admin',
    [
      settingsCase('/admin/settings'),
      ...helpCases('/admin/help'),
      {
        name: '/admin/notifications with a row',
        path: '/admin/notifications',
        ready: (page) => page.getByText('Timetable published').first().waitFor(),
      },
      {
        name: 'the bell panel',
        path: '/admin/notifications',
        ready: (page) => page.getByText('Timetable published').first().waitFor(),
        act: async (page) => {
          await page.getByRole('button', { name: /^Notifications/ }).click();
          await page.getByRole('dialog', { name: 'Notifications' }).waitFor();
        },
      },
    ],
  ],
  [
    'teacher',
    [
      settingsCase('/teacher/settings'),
      ...helpCases('/teacher/help'),
      {
        name: '/teacher/notifications',
        path: '/teacher/notifications',
        ready: (page) => page.getByRole('tab', { name: 'Unread' }).waitFor(),
      },
    ],
  ],
  [
    'non-teaching-staff',
    [
      {
        name: '/non-teaching-staff/settings with the signature pad open',
        path: '/non-teaching-staff/settings',
        ready: (page) => page.getByRole('button', { name: 'Sign out' }).waitFor(),
        act: async (page) => {
          await page.getByRole('button', { name: 'Draw signature' }).click();
          await page.getByRole('img', { name: 'Signature pad. Draw your signature here.' }).waitFor();
        },
      },
    ],
  ],
];

/** The WCAG 2 A/AA violations axe finds on the page, one readable line per failing element. */
async function wcagViolations(page: Page): Promise<string[]> {
  await settled(page);
  await installAxe(page);
  return page.evaluate(async () => {
    const axe = (
      window as unknown as {
        axe: {
          run(
            context: Document,
            options: object,
          ): Promise<{ violations: Array<{ id: string; nodes: Array<{ target: string[]; html: string }> }> }>;
        };
      }
    ).axe;
    const { violations } = await axe.run(document, { runOnly: ['wcag2a', 'wcag2aa'] });
    return violations.flatMap((v) =>
      v.nodes.map((node) => `${v.id}: ${node.target.join(' ')} ${node.html.slice(0, 160)}`),
    );
  });
}

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

describe.each(CASES)('pages of %s', (account, cases) => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await rig.openApp());
    await page.setViewportSize({ width: 1024, height: 640 });
    const id = await rig.signInToRoot(page, account);
    if (account === 'admin') {
      await rig.graphql(
        'mutation($input: CreateNotificationInput!) { createNotification(input: $input) { id } }',
        { input: { recipientId: id, title: 'Timetable published', message: 'Term 2 starts Monday' } },
        await rig.tokenOf('admin'),
      );
    }
  });

  afterAll(async () => {
    await context?.close();
  });

  it.each(cases)('$name has no WCAG 2 A/AA violations', async ({ path, ready, act }) => {
    await navigate(page, path);
    await ready(page);
    await act?.(page);
    expect(await wcagViolations(page)).toEqual([]);
  });
});
