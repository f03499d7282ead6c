// The real desktop window under Xvfb: it opens "main" on the embedded page,
// the page runs and shows sign-in, a sign-in against the stand-in school
// server works, and the stored session survives a restart: the next launch
// opens on the unlock form, which takes the password typed straight away.
//
// The page build talks to the school server at its default address, so the
// stand-in listens on 127.0.0.1:4000 here.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startServer, type RunningServer } from '../../server/src/index';
import { startDesktopWindow, type DesktopWindow } from '../support/desktopWindow';

const run = promisify(execFile);
const ADMIN = { email: 'admin@demo.school', password: 'demo-admin-2024' };

let desktop: DesktopWindow;
let server: RunningServer;

beforeAll(async () => {
  desktop = await startDesktopWindow();
  server = await startServer({ port: 4000, dataDir: null });
});

afterAll(async () => {
  await desktop?.stop();
  await server?.close();
});

it('opens window "main" on sign-in, signs in, and unlocks the stored session after a restart', async () => {
  const first = desktop.launch();
  const id = await desktop.waitFor('the window', desktop.windowId);
  const { stdout: title } = await run('xdotool', ['getwindowname', id], {
    env: { ...process.env, DISPLAY: desktop.display.name },
  });
  expect(title.trim()).toBe('QEN Admin');
  // The brand panel is drawn only by the page's script: the sign-in page is up.
  await desktop.waitFor('the sign-in page', desktop.brandShown);
  await desktop.typeSignIn(id, ADMIN.email, ADMIN.password);
  // The page leaves the form only once the sign-in has finished (and the session is stored).
  // The first sign-in builds the database: on a machine busy with other test files that has
  // taken well over 30 s.
  await desktop.waitFor("the administrator's pages", desktop.formGone, 120_000);
  // Closed at once: the window writes the web view's storage out before the
  // process ends, so the session stored an instant ago is there at the next start.
  expect(await desktop.closeAndWait(first, id)).toBe(0);

  const second = desktop.launch();
  const id2 = await desktop.waitFor('the window again', desktop.windowId);
  await desktop.waitFor('the unlock form', desktop.brandShown);
  await desktop.typeUnlock(id2, ADMIN.password);
  await desktop.waitFor("the administrator's pages after the unlock", desktop.formGone, 120_000);
  expect(await desktop.closeAndWait(second, id2)).toBe(0);
}, 360_000);
