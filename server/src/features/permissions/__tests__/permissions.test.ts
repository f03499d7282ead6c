import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildContext } from '../../../graphql/context.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { requirePermission } from '../permissionChecks.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  staff = await h.signIn('staff');
  // The demo's gate duty lends the first teacher a key on two mornings a week: these cases are of
  // the keys granted alone, whatever the hour they run at.
  const storage = h.server.services.storage;
  const schoolId = storage.getRecord('teachers', teacher.id)!.schoolId!;
  for (const duty of storage.listLive({ collection: 'duty_assignments', schoolId, where: [], offset: 0, limit: 100 })
    .items)
    if (duty.data.staffId === teacher.id) storage.putRecord({ ...duty, data: { ...duty.data, isActive: false } });
});
afterAll(async () => {
  await h.close();
});

const MINE = 'query MyStaffPermissions { myStaffPermissions }';
const GRANT =
  'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }';

/** Writes a staff record's keys straight into storage, as another client might have sent them. */
function storeKeys(collection: string, id: string, data: Record<string, unknown>) {
  const record = h.server.services.storage.getRecord(collection, id)!;
  h.server.services.storage.putRecord({ ...record, data: { ...record.data, ...data } });
}

describe('MyStaffPermissions', () => {
  it("answers the caller's own keys in upper case, the effective list first", async () => {
    storeKeys('teachers', teacher.id, { permissions: ['manage_library'], effectivePermissions: null });
    expect((await h.gql(MINE, {}, teacher.token)).data.myStaffPermissions).toEqual(['MANAGE_LIBRARY']);
    storeKeys('teachers', teacher.id, { effectivePermissions: ['VIEW_REPORTS', 'manage_finances'] });
    expect((await h.gql(MINE, {}, teacher.token)).data.myStaffPermissions).toEqual(['VIEW_REPORTS', 'MANAGE_FINANCES']);
    expect((await h.gql(MINE, {}, admin.token)).data.myStaffPermissions).toEqual([]);
    expect((await h.gql(MINE)).errors?.[0]?.extensions?.code).toBe('UNAUTHENTICATED');
  });
});

describe('setStaffPermissions', () => {
  it('lets the administrator grant known keys to staff of the school', async () => {
    const granted = await h.gql(
      GRANT,
      { staffId: staff.id, permissions: ['manage_health', 'MANAGE_HEALTH', 'GENERAL_SUPPORT'] },
      admin.token,
    );
    expect(granted.data.setStaffPermissions).toEqual(['MANAGE_HEALTH', 'GENERAL_SUPPORT']);
    expect((await h.gql(MINE, {}, staff.token)).data.myStaffPermissions).toEqual(['MANAGE_HEALTH', 'GENERAL_SUPPORT']);
  });

  it.each([
    ['a teacher granting themselves', () => teacher.token, () => teacher.id, ['MANAGE_FINANCES'], 'FORBIDDEN'],
    ['an unknown key', () => admin.token, () => staff.id, ['OPEN_EVERYTHING'], 'BAD_USER_INPUT'],
    ['someone outside the school', () => admin.token, () => 'cccccccccccccccccccccccc', ['MANAGE_HEALTH'], 'NOT_FOUND'],
  ])('refuses %s', async (_case, token, id, permissions, code) => {
    const answer = await h.gql(GRANT, { staffId: id(), permissions }, token());
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
  });
});

describe('requirePermission', () => {
  const contextOf = (token: string) => buildContext(h.server.services, token);

  it('lets the administrator and key holders through and refuses everyone else', async () => {
    storeKeys('teachers', teacher.id, { effectivePermissions: ['manage_finances'] });
    expect(requirePermission(await contextOf(admin.token), ['MANAGE_FINANCES']).role).toBe('admin');
    expect(requirePermission(await contextOf(teacher.token), ['VIEW_REPORTS', 'MANAGE_FINANCES']).userId).toBe(
      teacher.id,
    );
  });

  it.each([
    ['a teacher without the key', () => teacher.token, ['MANAGE_LIBRARY'], 'FORBIDDEN'],
    ['a staff member without the key', () => staff.token, ['MANAGE_FINANCES'], 'FORBIDDEN'],
    ['a caller without a token', () => '', ['MANAGE_FINANCES'], 'UNAUTHENTICATED'],
  ])('refuses %s', async (_case, token, keys, code) => {
    storeKeys('teachers', teacher.id, { effectivePermissions: ['MANAGE_FINANCES'] });
    const ctx = await contextOf(token());
    expect(() => requirePermission(ctx, keys)).toThrow(
      expect.objectContaining({ extensions: expect.objectContaining({ code }) }),
    );
  });

  it('takes a revoked key away at once, whatever the token was issued with', async () => {
    storeKeys('teachers', teacher.id, { effectivePermissions: ['MANAGE_FINANCES'] });
    const ctx = await contextOf(teacher.token);
    expect(() => requirePermission(ctx, ['MANAGE_FINANCES'])).not.toThrow();
    storeKeys('teachers', teacher.id, { effectivePermissions: [], permissions: [] });
    expect(() => requirePermission(ctx, ['MANAGE_FINANCES'])).toThrow(/permission/);
  });
});
