// The class register in Chromium through the loopback host with the scripted recogniser, against the
// stand-in: a teacher marks the class by voice and saves while the administrator watches the class's
// figures change; a student scanned in at the gate stays as scanned for the teacher, by voice too, and
// only the administrator changes the record.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHost, type LoopbackHost } from '../support/host';
import { navigate, signInOnHost, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { FAKE_SPEECH_HOST, prepareVoiceHome, voiceReady, type VoiceHome } from '../support/voice';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SAID = 'Everyone is present except Ada Okafor who is absent.';

let rig: SchoolRig;
let voice: VoiceHome;
// The administrator works on another computer: a host of their own, since one host opens one user's records.
let adminHost: LoopbackHost;
let teacher: Page;
let admin: Page;
let sectionId: string;
let classStudents: string[];
let scanned: { id: string; name: string };

const demo = () => rig.server.demo!;
const todaysRecord = (studentId: string) =>
  rig.server.services.storage.listLive({
    collection: 'attendance',
    schoolId: demo().schoolId,
    where: [
      { paths: ['$.student.id'], value: studentId },
      { paths: ['$.date'], value: `${new Date().toISOString().slice(0, 10)}T00:00:00.000Z` },
    ],
    offset: 0,
    limit: 1,
  }).items[0]?.data;
const card = (page: Page, name: string) => page.getByRole('listitem', { name, exact: true });
const text = (page: Page, value: string) => page.getByText(value, { exact: true }).first();
const bar = (page: Page, title: string) => page.locator(`[data-bar="${title}"]`);

beforeAll(async () => {
  if (!voiceReady) return;
  voice = prepareVoiceHome(SAID, SAID);
  rig = await startSchoolRig({ host: { bin: FAKE_SPEECH_HOST, dataHome: voice.dataHome, env: voice.env } });
  // The first demo teacher leads the first section, whose students are the first twenty.
  sectionId = demo().classSectionIds[0];
  classStudents = demo().studentIds.slice(0, 20);
  const res = await fetch(`${rig.server.controlUrl}/__test/gate-scan`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ studentId: classStudents[1] }),
  });
  const { record } = (await res.json()) as { record: { student: { firstName: string; lastName: string } } };
  scanned = { id: classStudents[1], name: `${record.student.firstName} ${record.student.lastName}` };

  // Signed in from the run's signed-in snapshot where there is one: a first sync of the whole school
  // for the administrator would run beside the teacher's page and hold up the teacher's register.
  adminHost = await startHost(rig.server.url);
  [admin] = await signInOnHost(rig, adminHost, 'admin');
  await admin.setViewportSize({ width: 1600, height: 1000 });
  await navigate(admin, `/admin/classes/${sectionId}/attendance`);
  await admin.getByText(/^Attendance for /).waitFor({ timeout: LONG_WAIT_MS });

  ({ page: teacher } = await rig.openApp({ as: 'teacher' }));
  await rig.signInToRoot(teacher, 'teacher');
  await navigate(teacher, `/teacher/class/${sectionId}/attendance`);
  await teacher.getByRole('button', { name: 'Manage Attendance' }).click();
  await card(teacher, 'Ada Okafor').waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(async () => {
  await rig?.stop();
  await adminHost?.stop();
  voice?.remove();
});

describe.skipIf(!voiceReady)('the class register by voice', () => {
  it('keeps the gate scan for the teacher: the tag, the other buttons disabled', async () => {
    const gate = card(teacher, scanned.name);
    await gate.getByText('scanned at gate').waitFor({ timeout: LONG_WAIT_MS });
    expect(await gate.getByRole('button', { name: 'Present', exact: true }).getAttribute('aria-pressed')).toBe('true');
    const absent = gate.getByRole('button', { name: 'Absent', exact: true });
    expect(await absent.isDisabled()).toBe(true);
    expect(await absent.getAttribute('title')).toBe('Scanned in at the gate. Only the admin can change this.');
  });

  it('marks the class by voice, skipping the scanned student, and saves while the administrator watches', async () => {
    await teacher.getByRole('button', { name: '🎙 Voice' }).click();
    await teacher.getByRole('button', { name: '● Start recording' }).click();
    await teacher.getByRole('button', { name: '■ Stop & parse' }).click();
    await text(teacher, `Heard: “${SAID}”`).waitFor({ timeout: PAGE_WAIT_MS });
    await text(teacher, 'Applied to 19 students below — review and Save when ready.').waitFor();
    expect(
      await card(teacher, 'Ada Okafor')
        .getByRole('button', { name: 'Absent', exact: true })
        .getAttribute('aria-pressed'),
    ).toBe('true');
    expect(
      await card(teacher, scanned.name)
        .getByRole('button', { name: 'Present', exact: true })
        .getAttribute('aria-pressed'),
    ).toBe('true');

    await teacher.getByRole('button', { name: 'Save attendance', exact: true }).click();
    await text(teacher, 'Attendance saved for 20 students.').waitFor({ timeout: PAGE_WAIT_MS });
    expect(todaysRecord(classStudents[0])).toMatchObject({ status: 'ABSENT', source: 'TEACHER' });
    expect(todaysRecord(scanned.id)).toMatchObject({ status: 'PRESENT', source: 'GATE_QR' });
    expect(classStudents.slice(2).map((id) => todaysRecord(id)?.status)).toEqual(
      classStudents.slice(2).map(() => 'PRESENT'),
    );

    // Live, or by the next sync at the latest: one absent of twenty, 95 % attendance.
    await bar(admin, 'Absent').getByText('1 / 20').waitFor({ timeout: LONG_WAIT_MS });
    await bar(admin, 'Attendance rate').getByText('95%').first().waitFor({ timeout: LONG_WAIT_MS });
  });

  it('lets the administrator change the scanned record', async () => {
    await admin.getByRole('button', { name: 'Manage Attendance' }).click();
    const gate = card(admin, scanned.name);
    await gate.getByText('scanned at gate').waitFor({ timeout: LONG_WAIT_MS });
    await gate.getByRole('button', { name: 'Absent', exact: true }).click();
    await admin.getByRole('button', { name: 'Save attendance', exact: true }).click();
    await text(admin, 'Attendance saved for 20 students.').waitFor({ timeout: PAGE_WAIT_MS });
    expect(todaysRecord(scanned.id)).toMatchObject({ status: 'ABSENT' });
  });
});
