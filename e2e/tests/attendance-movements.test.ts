// Staff movements in Chromium through the loopback host, against the stand-in. A teacher gives a reason to
// an exit their phone recorded and asks for approval; the administrator approves it under the movement
// log's "Approvals" tab. A non-teaching staff member asks to leave, and a teacher holding
// MONITOR_ATTENDANCE declines it with a note in the staff screen "Movement Approvals".
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { recordMovement } from '../../server/src/features/attendance/movements';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let teacher: Page;
let teacherId: string;
let teacherName: string;
let exitId: string;

const requestOf = (logId: string) => {
  const entry = rig.server.services.storage.getRecord('staff_movement_logs', logId);
  const id = entry?.data.approvalRequest;
  return id ? rig.server.services.storage.getRecord('movement_requests', String(id))?.data : undefined;
};
const toast = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page: teacher } = await rig.openApp({ as: 'teacher' }));
  teacherId = await rig.signInToRoot(teacher, 'teacher');
  const record = rig.server.services.storage.getRecord('teachers', teacherId)!.data;
  teacherName = `${String(record.firstName)} ${String(record.lastName)}`;
  exitId = recordMovement(rig.server.services.storage, rig.server.demo!.schoolId, teacherId, {
    eventType: 'EARLY_EXIT',
    timestamp: new Date(Date.now() - 3_600_000).toISOString(),
    distance: 412.4,
  }).id;
  await navigate(teacher, '/teacher/attendance/movement-log');
  await teacher.getByText('412m from school', { exact: false }).first().waitFor({ timeout: LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('a recorded exit approved by the administrator', () => {
  it('the teacher gives a reason and asks for approval', async () => {
    const row = teacher.getByRole('listitem').filter({ hasText: '412m from school' });
    await row.getByRole('button', { name: 'Add a reason' }).click();
    await row.getByRole('textbox', { name: 'Reason' }).fill('Took a pupil to the clinic');
    await row.getByRole('checkbox').check();
    await row.getByRole('button', { name: 'Save and ask' }).click();
    await toast(teacher, 'Reason saved and sent to the admin for approval.');
    expect(requestOf(exitId)).toMatchObject({ status: 'PENDING', reason: 'Took a pupil to the clinic' });
    await row.getByText('Waiting', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('the administrator approves it under "Approvals"', async () => {
    const { page: admin } = await rig.openApp({ as: 'admin' });
    await rig.signInToRoot(admin, 'admin');
    await navigate(admin, '/admin/attendance/movement-log');
    await admin.getByRole('tab', { name: 'Approvals' }).click();
    const row = admin.getByRole('listitem').filter({ hasText: 'Took a pupil to the clinic' });
    await row.getByText('Recorded early exit', { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Approve' }).click();
    await toast(admin, `Approved. ${teacherName} has been told.`);
    expect(requestOf(exitId)).toMatchObject({ status: 'APPROVED', reviewNote: null });
    await admin.context().close();
  });
});

describe('a request to leave declined by a teacher who monitors attendance', () => {
  it('a non-teaching staff member asks to leave; back-by equal to leaving cannot be sent', async () => {
    const { page: staff } = await rig.openApp({ as: 'non-teaching-staff' });
    await rig.signInToRoot(staff, 'non-teaching-staff');
    await navigate(staff, '/non-teaching-staff/attendance/movement-log');
    await staff.getByRole('button', { name: 'Ask to leave' }).click();
    await staff.getByLabel('Leaving at').fill('2030-03-04T10:00');
    await staff.getByLabel('Back by (optional)').fill('2030-03-04T10:00');
    await staff.getByRole('textbox', { name: 'Reason' }).fill('Bank errand');
    await staff.getByText("The time you'll be back must be after the time you leave.").waitFor();
    expect(await staff.getByRole('button', { name: 'Send request' }).isDisabled()).toBe(true);
    await staff.getByLabel('Back by (optional)').fill('2030-03-04T12:00');
    await staff.getByRole('button', { name: 'Send request' }).click();
    await toast(staff, "Request sent. You'll be notified when the admin answers.");
    // The demo school may already hold a waiting request of theirs; the tab counts every waiting one.
    const staffId = rig.server.demo!.staffIds[0];
    const waiting = rig.server.services.storage
      .listLive({
        collection: 'movement_requests',
        schoolId: rig.server.demo!.schoolId,
        where: [
          { paths: ['$.staffId'], value: staffId },
          { paths: ['$.status'], value: 'PENDING' },
        ],
        offset: 0,
        limit: 10,
      })
      .items.map((r) => r.data);
    expect(waiting).toContainEqual(expect.objectContaining({ kind: 'PLANNED', reason: 'Bank errand' }));
    await staff.getByRole('tab', { name: `My requests (${waiting.length})` }).waitFor({ timeout: PAGE_WAIT_MS });
    await staff.context().close();
  });

  it('the teacher with the key declines it with a note', async () => {
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: teacherId, permissions: ['MONITOR_ATTENDANCE'] },
      await rig.tokenOf('admin'),
    );
    const { page } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(page, 'teacher');
    await navigate(page, '/teacher/admin/movement-approvals');
    await page.getByRole('heading', { name: 'Movement Approvals' }).waitFor({ timeout: LONG_WAIT_MS });
    const row = page.getByRole('listitem').filter({ hasText: 'Bank errand' });
    await row.getByRole('button', { name: 'Decline' }).click();
    const decline = row.getByRole('button', { name: 'Decline' });
    expect(await decline.isDisabled()).toBe(true);
    await row.getByRole('textbox', { name: "Why it's declined" }).fill('Month-end audit today');
    await decline.click();
    await page
      .getByText(/^Declined\. .+ has been told\.$/)
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    const declined = rig.server.services.storage
      .listLive({
        collection: 'movement_requests',
        schoolId: rig.server.demo!.schoolId,
        where: [{ paths: ['$.reason'], value: 'Bank errand' }],
        offset: 0,
        limit: 5,
      })
      .items.map((r) => r.data);
    expect(declined).toEqual([expect.objectContaining({ status: 'DECLINED', reviewNote: 'Month-end audit today' })]);
  });
});
