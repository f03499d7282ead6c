import { afterEach, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { ReachabilityTracker } from '@/core/sync/reachability';
import { SavingCounter } from '@/core/sync/savingCounter';
import { ServerClock } from '@/core/sync/serverClock';
import { createServerClient } from '@/core/sync/serverClient';
import { SessionExpiry } from '@/core/sync/sessionExpiry';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '@/core/sync/testSupport/standInServer';
import { memoryStorage } from '@/testing/memoryStorage';
import { buildInstruction, isAbort, runAiWritingAssist } from './aiWriting';

let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));
afterEach(() => server.faults({ latencyMs: 0, fail500Count: 0 }));

function assistantClient(token: string | null = admin.token) {
  const reachability = new ReachabilityTracker(() => '/admin/questions');
  const saving = new SavingCounter();
  const client = createServerClient({
    serverUrl: server.url,
    reachability,
    saving,
    clock: new ServerClock(),
    sessionExpiry: new SessionExpiry({
      sessionStorage: memoryStorage(token ? { token } : {}),
      localStorage: memoryStorage({ auth: '{"id":"x","type":"admin"}' }),
      notify: vi.fn(),
      loadPage: vi.fn(),
      stopTokenRefresh: vi.fn(),
    }),
    getToken: () => token,
    webSocketImpl: WebSocket,
  });
  return { client, reachability, saving };
}

const run = (
  client: ReturnType<typeof assistantClient>['client'],
  instruction: string,
  text: string,
  signal?: AbortSignal,
) => runAiWritingAssist(client as never, { instruction, text }, signal ?? new AbortController().signal);

describe('the writing assistant against the stand-in', () => {
  it('sends the built instruction and reads the answer', async () => {
    const { client } = assistantClient();
    const instruction = buildInstruction('', 'translate', ' French ');
    expect(instruction).toBe('Translate this text to French.');
    expect(await run(client, instruction, 'Bonjour')).toBe('[French] Bonjour');
  });

  it('stops a slow request without an error and without calling the server unreachable', async () => {
    const { client, reachability, saving } = assistantClient();
    await server.faults({ latencyMs: 5_000 });
    const controller = new AbortController();
    const answer = run(client, 'Summarise', 'One. Two. Three.', controller.signal);
    controller.abort();
    const failure = await answer.then(
      () => null,
      (error: unknown) => error,
    );
    expect(isAbort(failure)).toBe(true);
    expect(reachability.getUnreachablePath()).toBeNull();
    expect(saving.getSavingCount()).toBe(0);
  });

  it('fails with the server error message on a 500', async () => {
    const { client } = assistantClient();
    await server.faults({ fail500Count: 1 });
    await expect(run(client, 'Summarise', 'One.')).rejects.toThrow(/500/);
  });

  it('is refused without a token', async () => {
    const { client } = assistantClient(null);
    await expect(run(client, 'Summarise', 'One.')).rejects.toMatchObject({
      graphQLErrors: [expect.objectContaining({ extensions: expect.objectContaining({ code: 'UNAUTHENTICATED' }) })],
    });
  });
});

describe('buildInstruction', () => {
  it.each([
    ['a custom instruction wins, trimmed', '  Make it rhyme ', 'formal', '', 'Make it rhyme'],
    ['a preset alone', '', 'formal', 'ignored', 'Rewrite this text in a formal, professional tone.'],
    ['translation with its language', '', 'translate', 'Yoruba', 'Translate this text to Yoruba.'],
    ['translation without a language', '', 'translate', '  ', 'Translate this text to'],
    ['nothing chosen', ' ', null, 'French', ''],
  ])('%s', (_case, custom, preset, input, expected) => {
    expect(buildInstruction(custom, preset, input)).toBe(expected);
  });
});
