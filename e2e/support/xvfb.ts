/** A private X display for tests of the real window. */
import { spawn, type ChildProcess } from 'node:child_process';
import { connect, type Socket } from 'node:net';
import { createInterface } from 'node:readline';

export interface Display {
  name: string; // ":93"
  stop(): Promise<void>;
}

/** Starts Xvfb on a free display number (it picks one and reports it). */
export async function startXvfb(): Promise<Display> {
  const child: ChildProcess = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const number = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not start within 60 s')), 60_000);
    child.once('exit', (code) => reject(new Error(`Xvfb exited with code ${code}`)));
    createInterface({ input: child.stdout! }).once('line', (line) => {
      clearTimeout(timer);
      resolve(line.trim());
    });
  });
  return {
    name: `:${number}`,
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await exited;
    },
  };
}

/**
 * Asks window `id` to close, as a window manager's close button does: the
 * ICCCM WM_DELETE_WINDOW message, which the application answers by closing in
 * its own way. (`xdotool windowclose` instead destroys the X window under the
 * application, which GTK takes as a fatal X error and exits on the spot, so
 * the application's own closing never runs.) No window manager runs under
 * Xvfb, so this speaks the few X11 requests needed over the display's socket.
 */
export async function requestClose(display: Display, id: string): Promise<void> {
  const socket = connect(`/tmp/.X11-unix/X${display.name.replace(/^:/, '').split('.')[0]}`);
  const reader = new XReader(socket);
  try {
    await new Promise<void>((resolve, reject) => {
      socket.once('connect', resolve);
      socket.once('error', reject);
    });
    // Connection set-up, little-endian, protocol 11.0, no authorisation (Xvfb here has none).
    const setup = Buffer.alloc(12);
    setup.write('l', 0, 'latin1');
    setup.writeUInt16LE(11, 2);
    socket.write(setup);
    const head = await reader.read(8);
    const rest = await reader.read(head.readUInt16LE(6) * 4);
    if (head[0] !== 1)
      throw new Error(`the X server refused the connection: ${rest.subarray(0, head[1]).toString('latin1')}`);

    const protocols = await internAtom(socket, reader, 'WM_PROTOCOLS');
    const deleteWindow = await internAtom(socket, reader, 'WM_DELETE_WINDOW');
    // SendEvent (25) of a ClientMessage (33, format 32) to the window's owner.
    const send = Buffer.alloc(44);
    send.writeUInt8(25, 0);
    send.writeUInt16LE(11, 2);
    send.writeUInt32LE(Number(id), 4);
    send.writeUInt32LE(0, 8);
    send.writeUInt8(33, 12);
    send.writeUInt8(32, 13);
    send.writeUInt32LE(Number(id), 16);
    send.writeUInt32LE(protocols, 20);
    send.writeUInt32LE(deleteWindow, 24);
    socket.write(send);
    // A round trip (GetInputFocus, 43) shows the server took the event; an X error would arrive first.
    const sync = Buffer.alloc(4);
    sync.writeUInt8(43, 0);
    sync.writeUInt16LE(1, 2);
    socket.write(sync);
    const reply = await reader.read(32);
    if (reply[0] !== 1) throw new Error(`the X server rejected the close request (error ${reply[1]})`);
  } finally {
    socket.destroy();
  }
}

async function internAtom(socket: Socket, reader: XReader, name: string): Promise<number> {
  const padded = Math.ceil(name.length / 4) * 4;
  const request = Buffer.alloc(8 + padded);
  request.writeUInt8(16, 0); // InternAtom, only-if-exists false
  request.writeUInt16LE(2 + padded / 4, 2);
  request.writeUInt16LE(name.length, 4);
  request.write(name, 8, 'latin1');
  socket.write(request);
  const reply = await reader.read(32);
  if (reply[0] !== 1) throw new Error(`the X server could not intern ${name} (error ${reply[1]})`);
  return reply.readUInt32LE(8);
}

/** Reads exact byte counts from a socket. */
class XReader {
  private buffered = Buffer.alloc(0);
  private waiting: (() => void) | undefined;
  private failure: Error | undefined;

  constructor(socket: Socket) {
    socket.on('data', (chunk: Buffer) => {
      this.buffered = Buffer.concat([this.buffered, chunk]);
      this.waiting?.();
    });
    const fail = (error: Error) => {
      this.failure = error;
      this.waiting?.();
    };
    socket.on('error', fail);
    socket.on('close', () => fail(new Error('the X server closed the connection')));
  }

  async read(count: number): Promise<Buffer> {
    while (this.buffered.length < count) {
      if (this.failure) throw this.failure;
      await new Promise<void>((resolve) => (this.waiting = resolve));
      this.waiting = undefined;
    }
    const out = this.buffered.subarray(0, count);
    this.buffered = this.buffered.subarray(count);
    return out;
  }
}
