import { afterAll, beforeAll, expect, it } from 'vitest';
import { ConnectivityChecker, probe } from './connectivityCheck';
import { createSocket } from './openSocket';
import { reconnectOnOnlineEdge, SocketStatusTracker, type SocketStatus } from './socketConnection';
import { startStandInServer, type StandInServer } from './testSupport/standInServer';

let server: StandInServer;
beforeAll(async () => {
  server = await startStandInServer();
});
afterAll(() => server?.stop());

function waitForStatus(tracker: SocketStatusTracker, wanted: SocketStatus, timeoutMs = 15_000): Promise<void> {
  if (tracker.status === wanted) return Promise.resolve();
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`socket never became ${wanted} (now ${tracker.status})`)),
      timeoutMs,
    );
    const stop = tracker.subscribe((status) => {
      if (status !== wanted) return;
      clearTimeout(timer);
      stop();
      resolve();
    });
  });
}

it('fails after five attempts when the server stops, and connects again once the machine is back online', async () => {
  // Short delays keep the five attempts within the test's time. WebSocket only: the stand-in
  // server cannot serve socket.io's long-polling yet (its HTTP chain answers those requests too).
  const socket = createSocket(server.url, {
    reconnectionDelay: 50,
    reconnectionDelayMax: 100,
    randomizationFactor: 0,
    transports: ['websocket'],
  });
  const tracker = new SocketStatusTracker(socket);
  const seen: SocketStatus[] = [];
  tracker.subscribe((status) => seen.push(status));
  try {
    await waitForStatus(tracker, 'connected');
    seen.length = 0;

    await server.faults({ serverDown: true });
    await waitForStatus(tracker, 'failed');
    expect(seen[0]).toBe('disconnected');
    expect(seen.filter((s) => s === 'reconnecting')).toHaveLength(5);
    expect(seen.at(-1)).toBe('failed');

    // Server back, but the connectivity probes still fail: the machine reads offline.
    await server.faults({ serverDown: false, probesDown: true });
    const checker = new ConnectivityChecker((url) => probe(url, fetch, 1_000), server.probeUrls);
    let online = true;
    const applyCheck = async () => {
      const answer = await checker.check();
      if (answer === null) return;
      reconnectOnOnlineEdge(socket, online, answer);
      online = answer;
    };
    await applyCheck();
    expect(online).toBe(true);
    await applyCheck();
    expect(online).toBe(false);
    expect(tracker.status).toBe('failed');

    await server.faults({ probesDown: false });
    await applyCheck();
    expect(online).toBe(true);
    await waitForStatus(tracker, 'connected');
  } finally {
    socket.close();
  }
});
