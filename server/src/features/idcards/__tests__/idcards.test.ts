import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_ID_CARD_SETTINGS } from '@qen/contract';
import { makeRecord } from '../../../testing/factories.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { DEMO_ID_CARD_SETTINGS } from '../../../seed/demo.js';
import { ID_CARD_SETTINGS } from '../idCardSettingsRecord.js';

const FIELDS = `preset widthMm heightMm orientation bleedMm showGuardian showMedical showSignature showReturnNotice
  validUntil returnNote`;
const READ = `query IdCardSettings { idCardSettings { ${FIELDS} } }`;
const UPDATE = `mutation UpdateIdCardSettings($input: IdCardSettingsInput!) { updateIdCardSettings(input: $input) { ${FIELDS} } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
let seeded: unknown;

const stored = () => {
  const data = h.server.services.storage.getRecord(ID_CARD_SETTINGS, schoolId)?.data;
  return data && Object.fromEntries(Object.keys(DEFAULT_ID_CARD_SETTINGS).map((f) => [f, data[f]]));
};
const design = (overrides: Record<string, unknown> = {}) => ({ ...DEMO_ID_CARD_SETTINGS, ...overrides });

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  seeded = stored();
});
afterAll(() => h.close());

beforeEach(() => {
  h.server.services.storage.saveDocument(ID_CARD_SETTINGS, schoolId, schoolId, { ...DEMO_ID_CARD_SETTINGS });
});

describe('the demo school', () => {
  it('has a card design a new administrator sees filled in', () => {
    expect(seeded).toEqual(DEMO_ID_CARD_SETTINGS);
    expect(DEMO_ID_CARD_SETTINGS).toMatchObject({
      preset: 'CR80',
      orientation: 'LANDSCAPE',
      bleedMm: 3,
      showReturnNotice: true,
      showGuardian: true,
      showMedical: true,
    });
    expect(DEMO_ID_CARD_SETTINGS.returnNote).not.toBe('');
  });
});

describe('idCardSettings', () => {
  it.each(['admin', 'teacher', 'staff'] as const)("answers the school's design to its %s", async (who) => {
    const answer = await h.gql(READ, {}, { admin, teacher, staff }[who].token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.idCardSettings).toEqual(DEMO_ID_CARD_SETTINGS);
  });

  it('answers the defaults to a school that never saved a design, and refuses a caller without a token', async () => {
    h.server.services.storage.saveDocument(ID_CARD_SETTINGS, schoolId, schoolId, {});
    expect((await h.gql(READ, {}, admin.token)).data.idCardSettings).toEqual(DEFAULT_ID_CARD_SETTINGS);
    expect((await h.gql(READ, {})).errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });
});

describe('updateIdCardSettings', () => {
  it("stores the administrator's design for the token's school and answers it", async () => {
    const input = design({ preset: 'CR100', orientation: 'PORTRAIT', bleedMm: 0, showReturnNotice: false });
    const answer = await h.gql(UPDATE, { input }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateIdCardSettings).toEqual(input);
    expect(stored()).toEqual(input);
  });

  it('keeps a custom size and a return note while the notice is off', async () => {
    const input = design({ preset: 'CUSTOM', widthMm: 50, heightMm: 120, showReturnNotice: false, returnNote: 'Gate' });
    expect((await h.gql(UPDATE, { input }, admin.token)).data.updateIdCardSettings).toEqual(input);
  });

  it('lets a preset keep stored numbers outside the limits, as they are not used', async () => {
    const input = design({ preset: 'CR79', widthMm: 400, heightMm: 1 });
    expect((await h.gql(UPDATE, { input }, admin.token)).errors).toBeUndefined();
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['a custom long side of 160', { preset: 'CUSTOM', widthMm: 160 }, 'Width must be between 40 and 150 mm.'],
    ['a custom short side of 39.9', { preset: 'CUSTOM', heightMm: 39.9 }, 'Height must be between 40 and 150 mm.'],
    ['a bleed of 5.5', { bleedMm: 5.5 }, 'Bleed must be between 0 and 5 mm.'],
    ['a negative bleed', { bleedMm: -1 }, 'Bleed must be between 0 and 5 mm.'],
    ['an unknown size', { preset: 'A4' }, 'Choose one of the card sizes.'],
    ['a sideways orientation', { orientation: 'DIAGONAL' }, 'Orientation must be LANDSCAPE or PORTRAIT.'],
    ['a long validity', { validUntil: 'x'.repeat(41) }, '"Valid until" can be at most 40 characters.'],
    ['a long return note', { returnNote: 'x'.repeat(201) }, 'The return note can be at most 200 characters.'],
  ])('refuses %s as BAD_USER_INPUT and keeps the stored design', async (_, overrides, message) => {
    const answer = await h.gql(UPDATE, { input: design(overrides) }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toBe(message);
    expect(stored()).toEqual(DEMO_ID_CARD_SETTINGS);
  });

  it('refuses a size that is not a number before it reaches the school', async () => {
    const answer = await h.gql(UPDATE, { input: design({ widthMm: 'wide' }) }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(stored()).toEqual(DEMO_ID_CARD_SETTINGS);
  });

  it.each(['teacher', 'staff'] as const)("refuses a %s's token as FORBIDDEN", async (who) => {
    const answer = await h.gql(UPDATE, { input: design({ bleedMm: 0 }) }, { teacher, staff }[who].token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect(stored()).toEqual(DEMO_ID_CARD_SETTINGS);
  });

  it("never writes another school's design: the school comes from the token", async () => {
    const other = makeRecord(h.server.services.storage, 'other-school', 'schools', { name: 'Other School' });
    const answer = await h.gql(UPDATE, { input: { ...design({ bleedMm: 1 }), school: other.id } }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    await h.gql(UPDATE, { input: design({ bleedMm: 1 }) }, admin.token);
    expect(h.server.services.storage.getRecord(ID_CARD_SETTINGS, other.id)).toBeFalsy();
    expect(stored()).toEqual(design({ bleedMm: 1 }));
  });
});
