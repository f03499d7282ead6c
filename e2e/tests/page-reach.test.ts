// What the page can reach of the machine, tried from Chromium through the
// loopback host as an injected script would.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { startHostRig, type HostRig } from '../support/schoolRig';

let rig: HostRig;

beforeAll(async () => {
  rig = await startHostRig();
  await rig.openPage();
});

afterAll(() => rig?.stop());

describe('a call nested 150,000 deep', () => {
  it('is refused with a message, and the host keeps answering', async () => {
    const url = `${rig.host.origin.replace('http', 'ws')}/__qen/bridge?token=${rig.host.token}`;
    const socket = new WebSocket(url, { origin: rig.host.origin });
    const replies = new Map<number, unknown>();
    let arrived: () => void = () => {};
    socket.on('message', (data) => {
      const message = JSON.parse(String(data)) as { id: number };
      replies.set(message.id, message);
      arrived();
    });
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    const reply = async (id: number) => {
      while (!replies.has(id)) await new Promise<void>((r) => (arrived = r));
      return replies.get(id);
    };
    const depth = 150_000;
    socket.send(`{"id":1,"cmd":"greet","args":{"name":${'['.repeat(depth)}${']'.repeat(depth)}}}`);
    expect(await reply(1)).toEqual({
      kind: 'reply',
      id: 1,
      ok: false,
      payload: 'The call was refused: its arguments nest deeper than 64 levels.',
    });
    socket.send(JSON.stringify({ id: 2, cmd: 'greet', args: { name: 'still here' } }));
    expect(await reply(2)).toMatchObject({
      id: 2,
      ok: true,
      payload: "Hello, still here! You've been greeted from Ostrel!",
    });
    socket.close();
  });
});
