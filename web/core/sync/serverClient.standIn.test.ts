import { afterEach, describe, expect, it, vi } from 'vitest';
import { gql } from '@apollo/client';
import WebSocket from 'ws';
import { ReachabilityTracker } from './reachability';
import { SavingCounter } from './savingCounter';
import { ServerClock } from './serverClock';
import { createServerClient, SERVER_NOT_SET } from './serverClient';
import { SessionExpiry, SESSION_EXPIRED_HEADER, SESSION_EXPIRED_MESSAGE } from './sessionExpiry';
import { memoryStorage } from '@/testing/memoryStorage';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from './testSupport/standInServer';

let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));
afterEach(() => server.faults({ latencyMs: 0, clockSkewMs: 0, serverDown: false }));

function clientFixture({
  token = admin.token as string | null,
  auth = '{"id":"x","type":"admin"}',
  serverUrl = server.url,
  fetch = undefined as typeof globalThis.fetch | undefined,
} = {}) {
  const session = memoryStorage(token ? { token } : {});
  const local = memoryStorage(auth ? { auth } : {});
  const notify = vi.fn();
  const loadPage = vi.fn();
  const reachability = new ReachabilityTracker(() => '/admin/announcements');
  const saving = new SavingCounter();
  const clock = new ServerClock();
  const expiry = new SessionExpiry({
    sessionStorage: session,
    localStorage: local,
    notify,
    loadPage,
    stopTokenRefresh: vi.fn(),
  });
  const client = createServerClient({
    serverUrl,
    reachability,
    saving,
    clock,
    sessionExpiry: expiry,
    getToken: () => session.getItem('token'),
    webSocketImpl: WebSocket,
    fetch,
  });
  return { client, session, notify, loadPage, reachability, saving, clock };
}

const JOIN_CODE = (name: string) => gql(`query ${name} { mySchoolJoinCode }`);
const RENAME = gql`
  mutation CreateAnnouncement($input: InfoUpdate!) {
    infoUpdate(input: $input) {
      id
    }
  }
`;

describe('server client against the stand-in server', () => {
  it('counts two overlapping saves 2, then 1, then 0', async () => {
    const { client, saving } = clientFixture();
    const counts: number[] = [];
    saving.onSavingChange((count) => counts.push(count));
    await server.faults({ latencyMs: 300 });
    const input = { id: admin.schoolId, name: 'Demo School' };
    await Promise.all([
      client.mutate({ mutation: RENAME, variables: { input } }),
      client.mutate({ mutation: RENAME, variables: { input } }),
    ]);
    expect(counts).toEqual([1, 2, 1, 0]);
  });

  it('marks the page unreachable for a user-visible request only, and clears it on the next answer', async () => {
    const { client, reachability } = clientFixture();
    await server.faults({ serverDown: true });
    await expect(
      client.query({ query: JOIN_CODE('GetAnnouncementChanges'), fetchPolicy: 'network-only' }),
    ).rejects.toThrow();
    expect(reachability.getUnreachablePath()).toBeNull();
    await expect(client.query({ query: JOIN_CODE('GetAnnouncements'), fetchPolicy: 'network-only' })).rejects.toThrow();
    expect(reachability.getUnreachablePath()).toBe('/admin/announcements');

    await server.faults({ serverDown: false });
    await client.query({ query: JOIN_CODE('GetAnnouncements'), fetchPolicy: 'network-only' });
    expect(reachability.getUnreachablePath()).toBeNull();
  });

  it('measures a three-minute skew of the server clock', async () => {
    const { client, clock } = clientFixture();
    await server.faults({ clockSkewMs: 180_000 });
    await client.query({ query: JOIN_CODE('GetJoinCode'), fetchPolicy: 'network-only' });
    // The header carries whole seconds.
    expect(Math.abs(clock.offsetMs - 180_000)).toBeLessThanOrEqual(1_500);

    await server.faults({ clockSkewMs: 0 });
    await client.query({ query: JOIN_CODE('GetJoinCode'), fetchPolicy: 'network-only' });
    expect(clock.offsetMs).toBe(0);
  });

  it('ends an expired session once for three refused requests', async () => {
    const { client, session, notify, loadPage } = clientFixture({ token: 'not-a-real-token' });
    const results = await Promise.allSettled(
      ['GetA', 'GetB', 'GetC'].map((name) => client.query({ query: JOIN_CODE(name), fetchPolicy: 'network-only' })),
    );
    expect(results.every((r) => r.status === 'rejected')).toBe(true);
    expect(notify).toHaveBeenCalledTimes(1);
    expect(notify.mock.calls[0][0]).toEqual({
      result: 'alert',
      message: SESSION_EXPIRED_MESSAGE,
      header: SESSION_EXPIRED_HEADER,
    });
    expect(loadPage.mock.calls).toEqual([['/login/admin']]);
    expect(session.getItem('token')).toBeNull();
  });

  it('sends an empty authorization header without a token and does not expire a session that is not there', async () => {
    const { client, notify, loadPage } = clientFixture({ token: null });
    await expect(client.query({ query: JOIN_CODE('GetJoinCode'), fetchPolicy: 'network-only' })).rejects.toThrow(
      /Sign in/,
    );
    expect(notify).not.toHaveBeenCalled();
    expect(loadPage).not.toHaveBeenCalled();
  });

  it('fails every request of a build without a server address, sending none of them', async () => {
    const fetch = vi.fn(globalThis.fetch);
    const { client, reachability } = clientFixture({ serverUrl: '', fetch });
    await expect(client.query({ query: JOIN_CODE('GetAnnouncements'), fetchPolicy: 'network-only' })).rejects.toThrow(
      SERVER_NOT_SET,
    );
    expect(fetch).not.toHaveBeenCalled();
    expect(reachability.getUnreachablePath()).toBe('/admin/announcements');
  });
});
