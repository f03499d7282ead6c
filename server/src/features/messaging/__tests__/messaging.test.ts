import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { makeRecord } from '../../../testing/factories.js';
import {
  MANAGED_AVAILABLE_SETTING,
  WHATSAPP_CONFIG,
  WHATSAPP_CONSENTS,
  WHATSAPP_MESSAGES,
  defaultConfig,
  guardianNumbers,
  loadConfig,
  saveConfig,
  saveConsent,
} from '../messagingRecords.js';
import { unseal } from '../sealing.js';

const CONFIG = `channel senderMode status displayPhoneNumber lastError reportPublished announcements managedAvailable
  ownNumber { status phoneNumberId wabaId displayPhoneNumber hasAppSecret webhookVerifyToken lastError }
  templates { key label status }`;
const OVERVIEW = `query WhatsAppOverview { whatsAppConfiguration { ${CONFIG} } whatsAppUsage { month allowance used remaining ownNumberMessages unlimited } }`;
const UPDATE = `mutation UpdateMessagingSettings($input: MessagingSettingsInput!) { updateMessagingSettings(input: $input) { ${CONFIG} } }`;
const CONNECT = `mutation ConnectWhatsAppSender($input: ConnectWhatsAppSenderInput!) { connectWhatsAppSender(input: $input) { ${CONFIG} } }`;
const DISCONNECT = `mutation DisconnectWhatsAppSender { disconnectWhatsAppSender { ${CONFIG} } }`;
const SYNC = `mutation SyncWhatsAppTemplates { syncWhatsAppTemplates { ${CONFIG} } }`;
const TEST = `mutation SendWhatsAppTest($phone: String!) { sendWhatsAppTest(phone: $phone) { ok message } }`;
const MESSAGES = `query WhatsAppMessages($status: String, $limit: Int, $offset: Int) { whatsAppMessages(status: $status, limit: $limit, offset: $offset) { total items { id eventType to studentName status error createdAt } } }`;
const FOR_CLASS = `mutation RecordWhatsAppConsentForClass($classSectionId: ID, $consented: Boolean!) { recordWhatsAppConsentForClass(classSectionId: $classSectionId, consented: $consented) }`;
const CONSENTS = `query WhatsAppConsents($studentId: ID!) { whatsAppConsents(studentId: $studentId) { phone name status source decidedAt parentDecided } }`;
const RECORD = `mutation RecordWhatsAppConsent($studentId: ID!, $phone: String!, $consented: Boolean!) { recordWhatsAppConsent(studentId: $studentId, phone: $phone, consented: $consented) { phone status source parentDecided } }`;

const TOKEN = 'EAAGtesttoken-very-secret-4711';
const SECRET = 'app-secret-0815';
const connectInput = (overrides: Record<string, unknown> = {}) => ({
  phoneNumberId: '109876543210987',
  wabaId: '204060801234567',
  accessToken: TOKEN,
  appSecret: SECRET,
  ...overrides,
});
const settings = (overrides: Record<string, unknown> = {}) => ({
  channel: 'SMS',
  senderMode: 'NONE',
  reportPublished: false,
  announcements: false,
  ...overrides,
});

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
let studentId: string;
let numbers: Array<{ phone: string; name: string | null }>;

const storage = () => h.server.services.storage;

beforeAll(async () => {
  h = await startHarness({ testMode: true });
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  // A student with two guardians: the demo school gives every third one a second parent.
  studentId = h.server.demo!.studentIds.find(
    (id) => guardianNumbers(storage().getRecord('students', id)!.data).length > 1,
  )!;
  numbers = guardianNumbers(storage().getRecord('students', studentId)!.data);
});
afterAll(() => h.close());

beforeEach(async () => {
  await h.faults({ whatsAppCheckFails: false });
  storage().setMeta(MANAGED_AVAILABLE_SETTING, '1');
  saveConfig(storage(), schoolId, defaultConfig());
  storage().db.prepare('DELETE FROM records WHERE collection IN (?, ?)').run(WHATSAPP_MESSAGES, WHATSAPP_CONSENTS);
});

describe('the demo school', () => {
  it('is seeded with a managed sender, templates, a log with failures and consent rows', async () => {
    const fresh = await startHarness();
    try {
      const token = (await fresh.signIn('admin')).token;
      const overview = await fresh.gql(OVERVIEW, {}, token);
      expect(overview.errors).toBeUndefined();
      const config = overview.data.whatsAppConfiguration;
      expect(config).toMatchObject({ senderMode: 'MIREVALD_MANAGED', channel: 'WHATSAPP_THEN_SMS' });
      expect(config.templates).toHaveLength(3);
      expect(config.templates.filter((t: { status: string }) => t.status === 'PENDING')).toHaveLength(1);
      const failed = await fresh.gql(MESSAGES, { status: 'FAILED' }, token);
      expect(failed.data.whatsAppMessages.total).toBe(2);
      const all = await fresh.gql(MESSAGES, { limit: 500 }, token);
      expect(all.data.whatsAppMessages.total).toBeGreaterThan(20);
      const demo = fresh.server.demo!;
      const students = demo.studentIds.map((id) => fresh.server.services.storage.getRecord('students', id)!.data);
      const phones = new Set(students.flatMap((s) => guardianNumbers(s).map((g) => g.phone)));
      const consents = fresh.server.services.storage.listLive({
        collection: WHATSAPP_CONSENTS,
        schoolId: demo.schoolId,
        where: [],
        offset: 0,
        limit: 10_000,
      }).items;
      expect(new Set(consents.map((c) => c.data.phone))).toEqual(phones);
      expect(consents.some((c) => c.data.parentDecided === true)).toBe(true);
    } finally {
      await fresh.close();
    }
  });
});

describe('access', () => {
  it.each([
    ['overview', OVERVIEW, {}],
    ['update', UPDATE, { input: settings() }],
    ['connect', CONNECT, { input: connectInput() }],
    ['test', TEST, { phone: '2348012345678' }],
    ['class consent', FOR_CLASS, { consented: true }],
    ['consents', CONSENTS, { studentId: 'x' }],
  ])('refuses %s to a teacher and staff as FORBIDDEN and to no token as UNAUTHENTICATED', async (_, doc, vars) => {
    expect(codeOf(await h.gql(doc, vars, teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(doc, vars, staff.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(doc, vars))).toBe('UNAUTHENTICATED');
  });
});

describe('updateMessagingSettings', () => {
  it('stores the settings and answers the configuration', async () => {
    const answer = await h.gql(
      UPDATE,
      { input: settings({ senderMode: 'MIREVALD_MANAGED', channel: 'WHATSAPP', announcements: true }) },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateMessagingSettings).toMatchObject({
      senderMode: 'MIREVALD_MANAGED',
      channel: 'WHATSAPP',
      announcements: true,
      status: 'CONNECTED',
    });
    expect(loadConfig(storage(), schoolId)).toMatchObject({ senderMode: 'MIREVALD_MANAGED', announcements: true });
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['WhatsApp with no number', { channel: 'WHATSAPP' }, 'Choose a WhatsApp number before sending alerts on WhatsApp.'],
    ['WhatsApp then SMS with no number', { channel: 'WHATSAPP_THEN_SMS' }, 'Choose a WhatsApp number'],
    ['the own number before it is connected', { senderMode: 'SCHOOL_OWNED' }, "Connect your school's own number"],
    ['an unknown channel', { channel: 'PIGEON' }, 'The channel must be one of'],
    ['an unknown sender', { senderMode: 'ANY' }, 'The WhatsApp number must be one of'],
  ])('refuses %s and keeps the stored settings', async (_, overrides, message) => {
    const answer = await h.gql(UPDATE, { input: settings(overrides) }, admin.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toContain(message);
    expect(loadConfig(storage(), schoolId)).toMatchObject({ channel: 'SMS', senderMode: 'NONE' });
  });

  it('refuses the shared number while the server setting hides it', async () => {
    storage().setMeta(MANAGED_AVAILABLE_SETTING, '0');
    const answer = await h.gql(UPDATE, { input: settings({ senderMode: 'MIREVALD_MANAGED' }) }, admin.token);
    expect(answer.errors?.[0].message).toBe("QEN's number is not available yet.");
    expect((await h.gql(OVERVIEW, {}, admin.token)).data.whatsAppConfiguration.managedAvailable).toBe(false);
  });
});

describe('connectWhatsAppSender', () => {
  it('connects the number, seals the secrets and never answers them', async () => {
    const answer = await h.gql(CONNECT, { input: connectInput({ phoneNumberId: ' 109876543210987 ' }) }, admin.token);
    expect(answer.errors).toBeUndefined();
    const own = answer.data.connectWhatsAppSender.ownNumber;
    expect(own).toMatchObject({ status: 'CONNECTED', phoneNumberId: '109876543210987', hasAppSecret: true });
    expect(own.webhookVerifyToken).toMatch(/^[0-9a-f]{32}$/);
    expect(JSON.stringify(answer)).not.toContain(TOKEN);
    const raw = JSON.stringify(storage().getRecord(WHATSAPP_CONFIG, schoolId));
    expect(raw).not.toContain(TOKEN);
    expect(raw).not.toContain(SECRET);
    const stored = loadConfig(storage(), schoolId).ownNumber!;
    expect(unseal(storage(), stored.sealedAccessToken)).toBe(TOKEN);
    expect(unseal(storage(), stored.sealedAppSecret!)).toBe(SECRET);
    // Now the own number may be chosen.
    const chosen = await h.gql(
      UPDATE,
      { input: settings({ senderMode: 'SCHOOL_OWNED', channel: 'WHATSAPP' }) },
      admin.token,
    );
    expect(chosen.data.updateMessagingSettings).toMatchObject({ senderMode: 'SCHOOL_OWNED', status: 'CONNECTED' });
    expect((await h.gql(OVERVIEW, {}, admin.token)).data.whatsAppUsage.unlimited).toBe(true);
  });

  it('keeps one verify token per school across connects', async () => {
    const first = (await h.gql(CONNECT, { input: connectInput() }, admin.token)).data.connectWhatsAppSender;
    const again = (await h.gql(CONNECT, { input: connectInput({ appSecret: null }) }, admin.token)).data
      .connectWhatsAppSender;
    expect(again.ownNumber.webhookVerifyToken).toBe(first.ownNumber.webhookVerifyToken);
    expect(again.ownNumber.hasAppSecret).toBe(false);
  });

  it.each<[string, Record<string, unknown>]>([
    ['a blank token', { accessToken: '   ' }],
    ['a blank phone number id', { phoneNumberId: '' }],
    ['a phone number instead of its id', { phoneNumberId: '+44 7700 900123' }],
    ['a non-numeric account id', { wabaId: 'waba-1' }],
    ['an endless token', { accessToken: 'x'.repeat(5000) }],
  ])('refuses %s and stores nothing', async (_, overrides) => {
    const answer = await h.gql(CONNECT, { input: connectInput(overrides) }, admin.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(loadConfig(storage(), schoolId).ownNumber).toBeNull();
  });

  it("refuses with the provider's message when its check fails", async () => {
    await h.faults({ whatsAppCheckFails: true });
    const answer = await h.gql(CONNECT, { input: connectInput() }, admin.token);
    expect(answer.errors?.[0].message).toMatch(/^Meta did not accept these details/);
    expect(loadConfig(storage(), schoolId).ownNumber).toBeNull();
  });

  it('disconnects: the sealed token is deleted and alerts on the own number go back to SMS', async () => {
    await h.gql(CONNECT, { input: connectInput() }, admin.token);
    await h.gql(UPDATE, { input: settings({ senderMode: 'SCHOOL_OWNED', channel: 'WHATSAPP' }) }, admin.token);
    const answer = await h.gql(DISCONNECT, {}, admin.token);
    expect(answer.data.disconnectWhatsAppSender).toMatchObject({ ownNumber: null, senderMode: 'NONE', channel: 'SMS' });
    expect(loadConfig(storage(), schoolId).ownNumber).toBeNull();
  });
});

describe('templates, tests and the log', () => {
  it('"Check with Meta" approves the waiting templates', async () => {
    const answer = await h.gql(SYNC, {}, admin.token);
    const statuses = answer.data.syncWhatsAppTemplates.templates.map((t: { status: string }) => t.status);
    expect(statuses).toEqual(['APPROVED', 'APPROVED', 'APPROVED']);
  });

  it('logs a test message, counts it and filters the log by failure', async () => {
    await h.gql(UPDATE, { input: settings({ senderMode: 'MIREVALD_MANAGED' }) }, admin.token);
    const sent = await h.gql(TEST, { phone: '+234 801 234 5678' }, admin.token);
    expect(sent.data.sendWhatsAppTest).toEqual({ ok: true, message: 'Test message sent to +2348012345678.' });
    const log = (await h.gql(MESSAGES, { limit: 20 }, admin.token)).data.whatsAppMessages;
    expect(log.total).toBe(1);
    expect(log.items[0]).toMatchObject({ eventType: 'TEST', to: '2348012345678', status: 'SENT' });
    expect((await h.gql(MESSAGES, { status: 'FAILED' }, admin.token)).data.whatsAppMessages).toEqual({
      total: 0,
      items: [],
    });
    expect((await h.gql(OVERVIEW, {}, admin.token)).data.whatsAppUsage).toMatchObject({ used: 1, remaining: 999 });
  });

  it.each(['', '   ', 'call me', '12ab34567'])('refuses a test to "%s"', async (phone) => {
    await h.gql(UPDATE, { input: settings({ senderMode: 'MIREVALD_MANAGED' }) }, admin.token);
    expect(codeOf(await h.gql(TEST, { phone }, admin.token))).toBe('BAD_USER_INPUT');
  });

  it('answers not ok while no number is chosen', async () => {
    const answer = await h.gql(TEST, { phone: '2348012345678' }, admin.token);
    expect(answer.data.sendWhatsAppTest.ok).toBe(false);
  });
});

describe('consent', () => {
  it("answers a student's numbers and records a tick and an untick", async () => {
    const rows = (await h.gql(CONSENTS, { studentId }, admin.token)).data.whatsAppConsents;
    expect(rows.map((r: { phone: string }) => r.phone)).toEqual(numbers.map((n) => n.phone));
    expect(rows[0]).toMatchObject({ status: null, parentDecided: false });
    const on = await h.gql(RECORD, { studentId, phone: numbers[0].phone, consented: true }, admin.token);
    expect(on.data.recordWhatsAppConsent[0]).toMatchObject({ status: 'OPTED_IN', source: 'ADMIN_RECORDED' });
    const off = await h.gql(RECORD, { studentId, phone: numbers[0].phone, consented: false }, admin.token);
    expect(off.data.recordWhatsAppConsent[0].status).toBe('OPTED_OUT');
  });

  it("refuses a parent's own choice and a number not on the student's record", async () => {
    const phone = numbers[1].phone;
    const parentsChoice = {
      phone,
      status: 'OPTED_OUT' as const,
      source: 'PARENT_APP' as const,
      decidedAt: '2026-01-01T00:00:00.000Z',
      parentDecided: true,
    };
    saveConsent(storage(), schoolId, parentsChoice);
    const decided = await h.gql(RECORD, { studentId, phone, consented: true }, admin.token);
    expect(decided.errors?.[0].message).toBe('Only the parent can switch this back on.');
    const stranger = await h.gql(RECORD, { studentId, phone: '2349099999999', consented: true }, admin.token);
    expect(codeOf(stranger)).toBe('BAD_USER_INPUT');
    const rows = (await h.gql(CONSENTS, { studentId }, admin.token)).data.whatsAppConsents;
    expect(rows[1]).toMatchObject({ status: 'OPTED_OUT', parentDecided: true });
  });

  it("refuses another school's student", async () => {
    const other = makeRecord(storage(), 'other-school', 'students', { guardians: [{ phone: '2348000000001' }] });
    expect(codeOf(await h.gql(CONSENTS, { studentId: other.id }, admin.token))).toBe('NOT_FOUND');
    const tried = await h.gql(RECORD, { studentId: other.id, phone: '2348000000001', consented: true }, admin.token);
    expect(codeOf(tried)).toBe('NOT_FOUND');
  });

  it('records every number of the school but leaves parent-decided ones', async () => {
    saveConsent(storage(), schoolId, {
      phone: numbers[1].phone,
      status: 'OPTED_OUT',
      source: 'PARENT_APP',
      decidedAt: '2026-01-01T00:00:00.000Z',
      parentDecided: true,
    });
    const all = new Set(
      h.server.demo!.studentIds.flatMap((id) => guardianNumbers(storage().getRecord('students', id)!.data)),
    );
    const phones = new Set([...all].map((n) => n.phone));
    const answer = await h.gql(FOR_CLASS, { consented: true }, admin.token);
    expect(answer.data.recordWhatsAppConsentForClass).toBe(phones.size - 1);
    const rows = (await h.gql(CONSENTS, { studentId }, admin.token)).data.whatsAppConsents;
    expect(rows.map((r: { status: string }) => r.status)).toEqual(['OPTED_IN', 'OPTED_OUT']);
  });
});
