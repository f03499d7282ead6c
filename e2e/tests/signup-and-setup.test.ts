// A new school in Chromium through the loopback host, against the stand-in school server: sign-up,
// the e-mail code read from the stand-in's outbox, the set-up wizard with the server's progress
// over the socket, the first sign-in; a half set-up school resuming; staff self sign-up waiting
// for approval; the resend countdown; the image picker's size limits and quarter turn.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Route } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { pngFile } from '../support/pictures';
import { basicStep, schoolWithSteps, signInAdmin, signUpSchool, type SetupStepCall } from '../support/newSchool';
import { PAGE_WAIT_MS } from '../support/waits';

const MIB = 1_048_576;

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

let accountCount = 0;
/** A fresh sign-in name per case: the stand-in keeps its data for the whole file. */
const newEmail = (who: string) => `${who}-${Date.now()}-${++accountCount}@new.school`;

/** A fresh browser profile on the start page, with the page's clock under the test's control. */
const openApp = () => rig.openApp({ clock: true });

const toast = (page: Page, text: string) => page.getByText(text, { exact: true }).first().waitFor();

function storedSchool(id: string): Record<string, any> {
  const row = rig.server.services.storage.db
    .prepare("SELECT data FROM records WHERE collection = 'schools' AND id = ?")
    .get(id) as { data: string };
  return JSON.parse(row.data);
}

/**
 * Holds every set-up answer back after the stand-in has run the step until the progress it
 * sent over the socket is on screen, so the wizard cannot move on before it was seen. Answers
 * the function that stops holding: past the wizard no "Done" ever shows, and a later request
 * naming a step would be held for the whole wait.
 */
async function holdSetupAnswers(page: Page, onShown: () => void): Promise<() => Promise<void>> {
  const steps =
    /\b(basicSetup|sessionSetup|systemConfigurationSetup|attendanceSettingsUpdate|feesStructureSetup|profileSetup|reportPreferencesSetup|skipSetupStep)\b/;
  const graphql = `${rig.server.url}/graphql`;
  const hold = async (route: Route) => {
    const body = route.request().postData() ?? '';
    if (route.request().method() !== 'POST' || !steps.test(body)) return route.continue();
    const answer = await route.fetch();
    // Released regardless when it never shows: the step's own check then fails. The sighting is
    // counted here, because once the answer is in the wizard moves on and the notice is gone.
    const shown = await page
      .getByRole('status')
      .getByText('Done', { exact: true })
      .waitFor()
      .then(
        () => true,
        () => false,
      );
    if (shown) onShown();
    // Stopping the hold meanwhile hands the request on by itself; answering it again would throw.
    await route.fulfill({ response: answer }).catch((error: Error) => {
      if (!/already handled/.test(error.message)) throw error;
    });
  };
  await page.route(graphql, hold);
  return () => page.unroute(graphql, hold);
}

/** Chooses a picture in the picker `id`, crops it as it is and adds the uploaded link. */
async function uploadPicture(page: Page, id: string, picture: Buffer, name = `${id}.png`): Promise<void> {
  await page.setInputFiles(`#${id}`, { name, mimeType: 'image/png', buffer: picture });
  const cropper = page.getByRole('dialog', { name: 'Crop image' });
  await cropper.getByRole('button', { name: 'Crop & Save' }).click();
  await cropper.waitFor({ state: 'detached' });
  await page.getByRole('button', { name: 'Add', exact: true }).click();
}

// One school's whole journey, step by step on one page: each part has the test's time of its own,
// which the journey as one test outgrew on a busy machine. A part that fails leaves the later
// ones failing on its account.
describe('a new school account', () => {
  const email = newEmail('head');
  const password = 'new-school-pass';
  let context: BrowserContext;
  let page: Page;
  const sentBodies: string[] = [];
  let stopHolding = async () => {};
  /** Steps whose "Done" from the server was on screen before their answer was let through. */
  let progressShown = 0;
  let progressAwaited = 0;
  let schoolId: string;

  beforeAll(async () => {
    ({ context, page } = await openApp());
  });

  afterAll(async () => {
    await context?.close();
  });

  it('signs up and verifies its e-mail with the mailed code', async () => {
    await signUpSchool(rig, page, email, password);
    expect(await page.evaluate(() => JSON.stringify({ ...sessionStorage }))).not.toContain(password);

    // Letters are dropped and a seventh digit is not taken.
    const code = page.getByLabel('Verification code');
    await code.fill('1a2b3c4d5e6f7');
    expect(await code.inputValue()).toBe('123456');
    await code.fill('12345');
    await page.getByRole('button', { name: 'Verify' }).click();
    await toast(page, 'Enter the 6-digit code sent to your email');

    const [mailed] = await rig.mailedCodes(email);
    expect(mailed).toMatch(/^\d{6}$/);
    await code.fill(mailed);
    await page.getByRole('button', { name: 'Verify' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome`);
  });

  it('names the school and reaches the set-up wizard', async () => {
    await page.fill('#school-name', 'Greenwo');
    await page.getByRole('button', { name: 'Continue' }).click();
    await toast(page, 'Name is too short');
    await page.fill('#school-name', 'Greenwood Academy');
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome/setup`);

    // The steps' progress reaches the page over its socket once the stand-in knows whose it is; on
    // a busy machine that can come after the first save, whose "Done" would then never show.
    const { newSchool } = rig.server.services.storage.db
      .prepare("SELECT school_id AS newSchool FROM credentials WHERE email = ? AND role = 'admin'")
      .get(email) as { newSchool: string };
    await expect.poll(() => rig.server.schoolRoomSize(newSchool), { timeout: PAGE_WAIT_MS }).toBe(1);

    stopHolding = await holdSetupAnswers(page, () => (progressShown += 1));
    page.on('request', (request) => {
      if (request.url().startsWith(`${rig.server.url}/graphql`)) sentBodies.push(request.postData() ?? '');
    });
  });

  const showsServerProgress = async () => {
    progressAwaited += 1;
    await expect.poll(() => progressShown, { timeout: PAGE_WAIT_MS }).toBeGreaterThanOrEqual(progressAwaited);
  };

  it('saves the first step: address, colour, logo and banner', async () => {
    await page.getByLabel('Street').fill('12 Allen Avenue');
    await page.getByLabel('City').fill('Ikeja');
    await page.getByLabel('State').fill('Lagos');
    await page.getByLabel('Country').fill('Nigeria');
    await page.getByLabel('Phone number').fill('08012345678');
    await page.getByRole('button', { name: "Choose your school's theme color" }).click();
    await page.locator('.react-colorful__saturation').click({ position: { x: 60, y: 30 } });
    await page.getByRole('button', { name: "Upload your school's logo and banner" }).click();
    await uploadPicture(page, 'logo', await pngFile(page, 64, 48));
    await uploadPicture(page, 'banner', await pngFile(page, 160, 48));
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await showsServerProgress();
  });

  it("completes the other six steps, each showing the server's progress, by the token alone", async () => {
    // Step 2 sets the school up with the default education system.
    await page.getByRole('heading', { name: 'Set Up Your Education System and Session' }).waitFor();
    await page.getByRole('button', { name: 'Skip — use default education system' }).click();
    await showsServerProgress();

    await page.getByRole('heading', { name: 'Set Up System Preferences' }).waitFor();
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await showsServerProgress();

    // Skipping the attendance step stores the defaults it shows.
    await page.getByRole('heading', { name: 'Set Your Attendance Policies' }).waitFor();
    await page.getByRole('button', { name: 'Skip — use default attendance policies' }).click();
    await showsServerProgress();

    // Only numbers are amounts: letters typed into a fee leave it at 0.
    const termly = page.getByRole('group', { name: 'Termly' });
    await termly.getByLabel('Tuition').fill('25000');
    await termly.getByLabel('Exam').pressSequentially('abc');
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await showsServerProgress();

    await page.getByRole('heading', { name: 'Tell Us About Your School' }).waitFor();
    await page.getByLabel('School motto').fill('Knowledge is Power');
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await showsServerProgress();

    await page.getByRole('heading', { name: 'Set Your Report Preferences' }).waitFor();
    await page.getByRole('button', { name: 'Save and Finish' }).click();
    await showsServerProgress();
    await stopHolding();

    // The set-up steps go by the token alone.
    expect(sentBodies.filter((body) => /Setup|skipSetupStep/.test(body))).toHaveLength(7);
    expect(sentBodies.join('\n')).not.toContain(password);
  });

  it('ends at the sign-in page, and signs in to the administrator root', async () => {
    // Sign-up signs nobody in: the finished wizard ends at the sign-in page, saying why.
    await page.waitForURL(/\/login(\/admin)?$/);
    await page.getByText('Your school is set up. Sign in with your e-mail and password to start.').waitFor();
    await signInAdmin(rig, page, email, password);
    await page.waitForURL(`${rig.host.origin}/admin`);
    schoolId = JSON.parse((await page.evaluate(() => localStorage.getItem('auth')))!).id;
  });

  it("shows what the wizard asked in Settings and keeps every step's answer on the server", async () => {
    // What the wizard asked shows in Settings: the fees and the school's motto.
    await navigate(page, '/admin/settings');
    const fees = page.locator('[data-section="fees"]');
    await expect.poll(() => fees.getByLabel('Tuition').first().inputValue()).toBe('25000');
    await page.locator('[data-section="about"]').getByText('Knowledge is Power').waitFor();

    const school = storedSchool(schoolId);
    expect(school.name).toBe('Greenwood Academy');
    expect(school.accountSetup).toMatchObject({
      basicSetupCompleted: true,
      sessionSetupCompleted: true,
      systemConfigurationSet: true,
      attendanceSettingsSet: true,
      feesStructureSet: true,
      profileCompleted: true,
      reportPreferencesSet: true,
    });
    expect(school.address).toMatchObject({
      street: '12 Allen Avenue',
      city: 'Ikeja',
      state: 'Lagos',
      country: 'Nigeria',
    });
    expect(school.branding.themeColor).toMatch(/^#[0-9a-f]{6}$/i);
    expect(school.branding.logo).toMatch(/\/uploads\/logos\/[^/]+$/);
    expect(school.branding.banner).toMatch(/\/uploads\/banners\/[^/]+$/);
    expect(school.feesStructure.termly).toMatchObject({ Tuition: 25000, Exam: 0 });
    expect(school.markAttendanceSettings).toEqual({
      markLateAfter: '8:00 AM',
      markAbsentAfter: '10:00 AM',
      closeTime: '3:00 PM',
      maxAbsentDays: 10,
    });
    expect(school.staffAttendanceSettings).toEqual({
      markLateAfter: '7:40 AM',
      markAbsentAfter: '10:00 AM',
      closeTime: '3:00 PM',
      maxAbsentDays: 10,
      enabled: false,
      geofencingEnabled: false,
      radiusMeters: 100,
    });
    expect(school.profile.motto).toBe('Knowledge is Power');
    expect((await fetch(school.branding.logo)).headers.get('content-type')).toMatch(/^image\//);
  });
});

const skipSessionStep: SetupStepCall = (rig, id, token) =>
  rig.graphql(
    'mutation ($input: SkipSetupStep!) { skipSetupStep(input: $input) { id } }',
    { input: { id, step: 'sessionSetupCompleted' } },
    token,
  );
const configurationStep: SetupStepCall = (rig, id, token) =>
  rig.graphql(
    'mutation ($input: SystemConfigurationSetup!) { systemConfigurationSetup(input: $input) { id } }',
    { input: { id, systemConfiguration: { noOfPeriods: 8 } } },
    token,
  );

describe('a school part of the way through set-up', () => {
  it('resumes at step 4 after signing in, with the later steps locked', async () => {
    const email = newEmail('resume');
    const password = 'resume-pass';
    await schoolWithSteps(rig, email, password, [basicStep, skipSessionStep, configurationStep]);
    const { context, page } = await openApp();
    try {
      await signInAdmin(rig, page, email, password);
      await page.waitForURL(`${rig.host.origin}/welcome/setup`);
      await page.getByRole('button', { name: 'Skip — use default attendance policies' }).waitFor();

      const dots = page.getByRole('tablist', { name: 'Setup wizard steps' }).getByRole('tab');
      const states = await dots.evaluateAll((tabs) =>
        tabs.map((tab) => ({
          selected: tab.getAttribute('aria-selected'),
          disabled: (tab as HTMLButtonElement).disabled,
        })),
      );
      expect(states).toEqual([
        { selected: 'false', disabled: false },
        { selected: 'false', disabled: false },
        { selected: 'false', disabled: false },
        { selected: 'true', disabled: false },
        { selected: 'false', disabled: true },
        { selected: 'false', disabled: true },
        { selected: 'false', disabled: true },
      ]);
      expect(await page.getByRole('button', { name: 'Next' }).isDisabled()).toBe(true);

      // Skipping the attendance step unlocks the fees step.
      await page.getByRole('button', { name: 'Skip — use default attendance policies' }).click();
      await page.getByRole('heading', { name: 'Set Up Your Fees Structure' }).waitFor();
      expect(await dots.nth(4).getAttribute('aria-selected')).toBe('true');
      expect(await dots.nth(5).isDisabled()).toBe(true);
    } finally {
      await context.close();
    }
  });
});

describe('the e-mail code', () => {
  it('can be sent again only after 30 s, counted down on the button', async () => {
    const email = newEmail('resend');
    const { context, page } = await openApp();
    try {
      await signUpSchool(rig, page, email, 'resend-pass');
      const resend = page.getByRole('button', { name: /^Resend code/ });
      // The stand-in spaces its mails by its own clock: let it believe the first one is 30 s old.
      rig.server.services.storage.db.prepare('UPDATE email_codes SET sent_ms = sent_ms - 30000').run();
      await resend.click();
      await toast(page, 'A new code has been sent');
      expect(await resend.textContent()).toMatch(/^Resend code \((30|29)s\)$/);
      // From here the page's clock stands still but for what the test runs, so a
      // slow machine cannot eat into the countdown it reads.
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 500);
      const left = Number(/\((\d+)s\)/.exec((await resend.textContent()) ?? '')?.[1]);
      expect(left).toBeGreaterThan(1);
      expect(await resend.isDisabled()).toBe(true);
      await page.clock.runFor((left - 1) * 1_000);
      expect(await resend.textContent()).toBe('Resend code (1s)');
      expect(await resend.isDisabled()).toBe(true);
      await page.clock.runFor(1_000);
      expect(await resend.textContent()).toBe('Resend code');
      expect(await resend.isDisabled()).toBe(false);

      // The page's clock ran ahead; the stand-in still refuses a mail within 30 s of the last.
      await page.clock.resume();
      await resend.click();
      await toast(page, 'A code was sent moments ago. Wait 30 seconds before asking again.');

      const codes = await rig.mailedCodes(email);
      expect(codes).toHaveLength(2);
      await page.getByLabel('Verification code').fill(codes[1]);
      await page.getByRole('button', { name: 'Verify' }).click();
      await page.waitForURL(`${rig.host.origin}/welcome`);
    } finally {
      await context.close();
    }
  });
});

describe('staff self sign-up by join code', () => {
  it('is refused at sign-in until the administrator approves it', async () => {
    const email = newEmail('teacher');
    const password = 'teacher-pass';
    const { context, page } = await openApp();
    try {
      await page.goto(`${rig.host.origin}/signup/teacher`);
      const joinCode = page.getByLabel('School join code');
      await joinCode.fill('demo42');
      expect(await joinCode.inputValue()).toBe('DEMO42');
      await page.getByText('Joining: Mirevald Demo College').waitFor();

      await page.fill('#firstName', 'A');
      await page.fill('#lastName', 'Okafor');
      await page.fill('#email', email);
      await page.fill('#password', password);
      await page.getByRole('button', { name: 'Sign up' }).click();
      await toast(page, 'Please fill in all fields correctly');

      await page.fill('#firstName', 'Ada');
      await page.getByRole('button', { name: 'Sign up' }).click();
      await page.getByText('Thanks for signing up!').waitFor();
      await page.getByRole('button', { name: 'Back to sign in' }).click();
      await page.waitForURL(`${rig.host.origin}/login/teacher`);

      const signInTeacher = async () => {
        await page.fill('#signin-email', email);
        await page.fill('#signin-password', password);
        await page.getByRole('button', { name: 'Sign in' }).click();
      };
      await signInTeacher();
      await toast(page, "Your account is waiting for your school's approval.");
      expect(new URL(page.url()).pathname).toBe('/login/teacher');

      const { userId } = rig.server.services.storage.db
        .prepare("SELECT user_id AS userId FROM credentials WHERE email = ? AND status = 'PENDING'")
        .get(email) as {
        userId: string;
      };
      await rig.graphql(
        'mutation ($id: ID!) { approveStaff(id: $id) { status } }',
        { id: userId },
        await rig.tokenOf('admin'),
      );

      await page.goto(`${rig.host.origin}/login/teacher`);
      await signInTeacher();
      await page.waitForURL(`${rig.host.origin}/teacher`);
    } finally {
      await context.close();
    }
  });
});

describe("the image picker of the school's logo", () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    const email = newEmail('pictures');
    await schoolWithSteps(rig, email, 'pictures-pass', []);
    ({ context, page } = await openApp());
    await signInAdmin(rig, page, email, 'pictures-pass');
    await page.waitForURL(`${rig.host.origin}/welcome/setup`);
    await page.getByRole('button', { name: "Upload your school's logo and banner" }).click();
  });

  afterAll(async () => {
    await context?.close();
  });

  it.each([
    ['a file of 2 MiB', 'logo.png', 2 * MIB, 'Image is too large.'],
    ['a name that is not .png, .jpg or .jpeg', 'logo.gif', undefined, 'Select a valid image.'],
  ])('refuses %s before anything is sent', async (_, name, size, notice) => {
    const uploads: string[] = [];
    const onRequest = (request: { url(): string }) =>
      void (request.url().endsWith('/image') && uploads.push(request.url()));
    page.on('request', onRequest);
    try {
      await page.setInputFiles('#logo', { name, mimeType: 'image/png', buffer: await pngFile(page, 160, 48, size) });
      await toast(page, notice);
      expect(await page.getByRole('dialog', { name: 'Crop image' }).count()).toBe(0);
      expect(uploads).toEqual([]);
    } finally {
      page.off('request', onRequest);
    }
  });

  it('takes a file one byte under 2 MiB, and a quarter turn swaps the picture canvas before the crop', async () => {
    await page.setInputFiles('#logo', {
      name: 'logo.png',
      mimeType: 'image/png',
      buffer: await pngFile(page, 160, 48, 2 * MIB - 1),
    });
    const cropper = page.getByRole('dialog', { name: 'Crop image' });
    await cropper.waitFor();
    await page.evaluate(() => {
      const made: HTMLCanvasElement[] = [];
      (window as unknown as { madeCanvases: HTMLCanvasElement[] }).madeCanvases = made;
      const create = document.createElement.bind(document);
      document.createElement = ((tag: string, options?: ElementCreationOptions) => {
        const element = create(tag, options);
        if (tag.toLowerCase() === 'canvas') made.push(element as HTMLCanvasElement);
        return element;
      }) as typeof document.createElement;
    });
    await cropper.getByLabel('Rotate').fill('90');
    const answer = page.waitForResponse((response) => response.url() === `${rig.server.url}/image`);
    await cropper.getByRole('button', { name: 'Crop & Save' }).click();
    expect((await answer).status()).toBe(200);

    const sizes = await page.evaluate(() =>
      (window as unknown as { madeCanvases: HTMLCanvasElement[] }).madeCanvases.map((c) => [c.width, c.height]),
    );
    expect(sizes[0]).toEqual([48, 160]);
    await page.getByRole('button', { name: 'Add', exact: true }).waitFor();
  });
});
