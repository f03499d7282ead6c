import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, waitFor, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
let socket: Socket;

const FLAGS =
  'accountSetup { basicSetupCompleted sessionSetupCompleted systemConfigurationSet feesStructureSet profileCompleted reportPreferencesSet attendanceSettingsSet }';

beforeAll(async () => {
  h = await startHarness();
  const up = await h.gql(
    'mutation { signup(email: "wizard@example.test", password: "wizard-pass") { token admin { id } } }',
  );
  admin = { token: up.data.signup.token, id: up.data.signup.admin.id };
  socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
  await new Promise<void>((resolve) => socket.on('connect', () => resolve()));
  socket.emit('authenticate', { token: admin.token });
  await waitFor(() => h.server.userRoomSize(admin.id) > 0);
});
afterAll(async () => {
  socket.close();
  await h.close();
});

describe('set-up steps', () => {
  it("basicSetup saves the details, sets its flag and reports progress to the caller's socket", async () => {
    const events: Array<{ stage: string; progress: number }> = [];
    socket.on('basic setup progress', (msg) => events.push(msg));
    const answer = await h.gql(
      `mutation basicSetup($input: BasicSetup!) { basicSetup(input: $input) { ${FLAGS} address { street city state country } phone branding { banner logo themeColor stamp } email id name } }`,
      {
        input: {
          id: admin.id,
          email: 'wizard@example.test',
          name: 'Wizard High School',
          phone: '+2348012345678',
          address: { street: '1 Long Road', city: 'Ikeja', state: 'Lagos', country: 'Nigeria' },
          branding: { banner: 'b.png', logo: 'l.png', themeColor: '#112233', stamp: '' },
        },
      },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.basicSetup).toMatchObject({
      id: admin.id,
      name: 'Wizard High School',
      phone: '+2348012345678',
      accountSetup: { basicSetupCompleted: true, sessionSetupCompleted: false },
    });
    await waitFor(() => events.at(-1)?.stage === 'Done');
    expect(events.at(-1)).toEqual({ stage: 'Done', progress: 100 });
  });

  it('refuses a password in the set-up input', async () => {
    const answer = await h.gql(
      'mutation basicSetup($input: BasicSetup!) { basicSetup(input: $input) { id } }',
      {
        input: { id: admin.id, name: 'Wizard High School', password: 'wizard-pass' },
      },
      admin.token,
    );
    expect(answer.data).toBeUndefined();
    expect(answer.errors?.[0]).toMatchObject({
      message: expect.stringMatching(/Field "password" is not defined by type "BasicSetup"/),
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });

  it.each([
    [
      'systemConfigurationSetup',
      'SystemConfigurationSetup',
      { systemConfiguration: { noOfPeriods: 8 } },
      'systemConfigurationSet',
    ],
    [
      'feesStructureSetup',
      'FeesStructureSetup',
      { feesStructure: { termly: { Tuition: 0 }, annual: { Tuition: 0 } } },
      'feesStructureSet',
    ],
    ['profileSetup', 'ProfileSetup', { profile: { motto: 'Learn' } }, 'profileCompleted'],
    [
      'reportPreferencesSetup',
      'ReportPreferencesSetup',
      { reportPreferences: { reportCardSettings: { reportCardTitle: '' } } },
      'reportPreferencesSet',
    ],
    [
      'attendanceSettingsUpdate',
      'AttendanceSettingsUpdate',
      { markAttendanceSettings: { markLateAfter: '08:00 AM' } },
      'attendanceSettingsSet',
    ],
  ])('%s sets %s', async (field, inputType, input, flag) => {
    const answer = await h.gql(
      `mutation($input: ${inputType}!) { ${field}(input: $input) { id ${FLAGS} } }`,
      { input: { id: admin.id, ...input } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data[field].accountSetup[flag]).toBe(true);
  });

  it('sets up only the school of the token', async () => {
    const demo = await h.signIn('admin');
    const answer = await h.gql(
      'mutation($input: ProfileSetup!) { profileSetup(input: $input) { id } }',
      { input: { id: admin.id, profile: {} } },
      demo.token,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it("skipSetupStep marks an optional step done and reports on that step's event", async () => {
    const events: Array<{ stage: string; progress: number }> = [];
    socket.on('session setup progress', (msg) => events.push(msg));
    const answer = await h.gql(
      `mutation SkipSetupStep($input: SkipSetupStep!) { skipSetupStep(input: $input) { id ${FLAGS} } }`,
      { input: { id: admin.id, step: 'sessionSetupCompleted' } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.skipSetupStep.accountSetup.sessionSetupCompleted).toBe(true);
    await waitFor(() => events.at(-1)?.stage === 'Done');
    expect(events.map((e) => e.stage)).toEqual(['Skipping this step', 'Done']);
  });

  it.each(['basicSetupCompleted', 'profileCompleted', 'constructor', ''])(
    'skipSetupStep refuses the step %j',
    async (step) => {
      const answer = await h.gql(
        'mutation($input: SkipSetupStep!) { skipSetupStep(input: $input) { id } }',
        { input: { id: admin.id, step } },
        admin.token,
      );
      expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    },
  );

  it('infoUpdate renames the school', async () => {
    const answer = await h.gql(
      'mutation infoUpdate($input: InfoUpdate!) { infoUpdate(input: $input) { id phone name } }',
      { input: { id: admin.id, name: 'Wizard College' } },
      admin.token,
    );
    expect(answer.data.infoUpdate).toMatchObject({ id: admin.id, name: 'Wizard College' });
  });
});

describe('push subscriptions', () => {
  it("stores the caller's subscription", async () => {
    const answer = await h.gql(
      'mutation AddPushSubscription($sub: PushSubscriptionInput!) { addPushSubscription(sub: $sub) { success message } }',
      {
        sub: { endpoint: 'https://push.example.test/abc', expirationTime: null, keys: { p256dh: 'k', auth: 'a' } },
      },
      admin.token,
    );
    expect(answer.data.addPushSubscription.success).toBe(true);
  });
});
