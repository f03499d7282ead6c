import { createServer, type Server as HttpServer } from 'node:http';
import type { AddressInfo, Socket } from 'node:net';
import type { Services } from './graphql/context.js';
import type { FeatureModule } from './graphql/feature.js';
import { ChangeBus } from './graphql/pubsub.js';
import { allModules, buildAppSchema } from './graphql/schema.js';
import { collectPushRules, collectPushWatchers } from './sync/pushRules.js';
import { TokenService } from './graphql/tokens.js';
import { seedDemoSchool, type DemoSchool } from './seed/demo.js';
import { seedDemoPolicies } from './seed/demoPolicies.js';
import { seedDemoLessonNotes } from './seed/demoLessonNotes.js';
import { seedDemoAssignments } from './seed/demoAssignments.js';
import { seedDemoClassWork } from './seed/demoClassWork.js';
import { Storage } from './storage/db.js';
import { TestControls } from './test-mode/controls.js';
import type { TestRouteDeps } from './test-mode/routes.js';
import { pluginChain } from './transport/http.js';
import { isLoopbackHost } from './transport/origins.js';
import { corsPlugin } from './transport/plugins/cors.js';
import { dateHeaderPlugin } from './transport/plugins/date.js';
import { faultsPlugin } from './transport/plugins/faults.js';
import { graphqlPlugin } from './transport/plugins/graphql.js';
import { probesPlugin, PROBE_PATHS } from './transport/plugins/probes.js';
import { testRoutesPlugin } from './transport/plugins/testRoutes.js';
import { tilesPlugin } from './transport/plugins/tiles.js';
import type { HttpPlugin } from './transport/plugins/types.js';
import { attachSocketIo } from './transport/socket.js';
import { attachGraphQLWs } from './transport/ws.js';
import { uploadsPlugin } from './features/uploads/uploadRoutes.js';
import { staffEmailPlugin } from './features/people/staffEmail.js';
import { websitePreviewPlugin, websitePublicPlugin } from './features/website/index.js';
import { seedDemoWebsite } from './seed/demoWebsite.js';
import { seedDemoSocial } from './seed/demoSocial.js';
import { seedLargeSchool, type LargeSchoolSummary } from './seed/largeSchool.js';
import { UploadStore } from './features/uploads/uploadStore.js';
import type { OutgoingMail } from './shared/accounts.js';
import { SignInThrottle } from './shared/throttle.js';
import { SessionEvents } from './shared/sessionEvents.js';
import { followLedgerWrites, writtenBeforeLedger } from './features/ledger/index.js';

/**
 * How long an idle connection stays open for the client's next request. Node's 5 s lets a client
 * on a busy machine send its next request on a connection the server is closing that instant,
 * which fails as a reset instead of an answer; a client keeps a connection for a second less than
 * the server says, so a long idle time leaves no such race.
 */
const IDLE_CONNECTION_KEPT_MS = 65_000;

/**
 * The bound on reading one uploaded document in test mode. The product's bound is twenty seconds of
 * wall time, which a test machine loaded far past its cores passes on a small file; there the tests
 * of the other bounds (pages, text, parts) met the time bound first. The time bound itself is
 * tested on the reader directly.
 */
const TEST_READING_LIMIT_MS = 10 * 60_000;

export interface ServerOptions {
  /** Port of the main listener; 0 picks a free one. Default 4000. */
  port?: number;
  /** Listen address. Default 127.0.0.1. */
  host?: string;
  /** Folder of the SQLite file; null keeps everything in memory. */
  dataDir?: string | null;
  /** Enables the test controls (loopback only). */
  testMode?: boolean;
  /** Port of the test-mode control listener; 0 (the default) picks a free one. */
  controlPort?: number;
  /** Wipe the data and seed the demo school again at start. */
  reset?: boolean;
  /** Seed the demo school when the data is empty. Default true. */
  seed?: boolean;
  /** Grow the demo school, when it is seeded, into the large school (1,500 students and a year of records). */
  largeSchool?: boolean;
  /** Sees every outgoing e-mail (the stand-in sends none for real). */
  onMail?: (mail: OutgoingMail) => void;
  /** The key that signs ledger entries (env QEN_LEDGER_SIGNING_KEY); none signs with plain SHA-256. */
  ledgerSigningKey?: string | null;
  /** The areas' modules; default every area's (`allModules`). Tests add a module of their own. */
  modules?: FeatureModule[];
}

export interface RunningServer {
  /** "http://127.0.0.1:PORT" */
  url: string;
  /** The control listener's address in test mode, else null. */
  controlUrl: string | null;
  /** The connectivity probe addresses for the page's build settings. */
  probeUrls: string[];
  /** The demo school when it was seeded in this start, else null. */
  demo: DemoSchool | null;
  /** What the large school added to the demo when it was seeded in this start, else null. */
  largeSchool: LargeSchoolSummary | null;
  services: Services;
  /** How many sockets sit in a school's room. */
  schoolRoomSize: (schoolId: string) => number;
  /** How many sockets watch an exam type live. */
  examRoomSize: (examTypeId: string) => number;
  /** How many sockets sit in a user's room (authenticated as that user). */
  userRoomSize: (userId: string) => number;
  close: () => Promise<void>;
}

/**
 * Starts the stand-in school server: storage, schema, HTTP with its plugins, graphql-ws and
 * socket.io on one port, and in test mode a second control port. Throws when test mode is asked
 * for on a non-loopback address.
 */
export async function startServer(options: ServerOptions = {}): Promise<RunningServer> {
  const host = options.host ?? '127.0.0.1';
  const testMode = options.testMode ?? false;
  if (testMode && !isLoopbackHost(host)) throw new Error('Test mode is only allowed on a loopback address.');

  const storage = new Storage(options.dataDir ?? null);
  let demo: DemoSchool | null = null;
  const isEmpty = () => (storage.db.prepare('SELECT COUNT(*) AS n FROM credentials').get() as { n: number }).n === 0;
  if (options.reset) storage.wipe();
  if ((options.seed ?? true) && isEmpty()) demo = await seedDemoSchool(storage);

  const controls = testMode ? new TestControls() : null;
  const tokens = new TokenService(storage, () => controls?.faults.tokenLifetimeSec ?? 3600);
  const modules = options.modules ?? allModules();
  const { schema, publicFields } = buildAppSchema(modules);
  const httpServer = createServer({ requestTimeout: 30_000, keepAliveTimeout: IDLE_CONNECTION_KEPT_MS });
  const sessions = new SessionEvents();
  const signInThrottle = new SignInThrottle();
  const socketIo = attachSocketIo(httpServer, tokens, storage, sessions);
  const uploads = new UploadStore(options.dataDir ?? null);
  if (demo) {
    await seedDemoPolicies(storage, uploads, demo.schoolId);
    await seedDemoLessonNotes(storage, uploads, demo.schoolId);
    seedDemoAssignments(storage, demo.schoolId);
    seedDemoClassWork(storage, demo.schoolId);
    seedDemoWebsite(storage, uploads, demo.schoolId);
    seedDemoSocial(storage, uploads, demo.schoolId);
  }
  // Last, so that it finds every demo record it clones.
  const largeSchool = demo && options.largeSchool ? seedLargeSchool(storage, demo) : null;
  const services: Services = {
    storage,
    tokens,
    bus: new ChangeBus(),
    emitToUser: socketIo.emitToUser,
    emitToSchool: socketIo.emitToSchool,
    emitToExamRoom: socketIo.emitToExamRoom,
    pushRules: collectPushRules(modules.map((module) => module.pushRules)),
    pushWatchers: collectPushWatchers(modules.map((module) => module.pushWatchers)),
    ledgerSigningKey: options.ledgerSigningKey || null,
    testControls: controls,
    uploads,
    sessions,
    signInThrottle,
    ownOrigin: () => new URL(url).origin,
    onMail: options.onMail,
  };
  followLedgerWrites(services);
  const closeWs = attachGraphQLWs(httpServer, services, schema, publicFields);

  const testDeps: TestRouteDeps | null = controls && {
    controls,
    storage,
    services,
    dropSockets: socketIo.dropAll,
    // The demo writes its own ledger for what it seeds.
    reseed: () =>
      writtenBeforeLedger(async () => {
        signInThrottle.reset();
        storage.wipe();
        const school = await seedDemoSchool(storage);
        await seedDemoPolicies(storage, uploads, school.schoolId);
        await seedDemoLessonNotes(storage, uploads, school.schoolId);
        seedDemoAssignments(storage, school.schoolId);
        seedDemoClassWork(storage, school.schoolId);
        seedDemoWebsite(storage, uploads, school.schoolId);
        seedDemoSocial(storage, uploads, school.schoolId);
        return school;
      }),
  };
  const plugins: HttpPlugin[] = [
    corsPlugin(),
    dateHeaderPlugin(controls),
    probesPlugin(controls),
    tilesPlugin(),
    ...(testDeps ? [testRoutesPlugin(testDeps), faultsPlugin(testDeps.controls)] : []),
    uploadsPlugin({
      store: uploads,
      tokens,
      baseUrl: () => url,
      readingLimitMs: testMode ? TEST_READING_LIMIT_MS : undefined,
    }),
    staffEmailPlugin(services),
    websitePreviewPlugin(storage),
    websitePublicPlugin(services),
    graphqlPlugin(services, schema, publicFields),
  ];
  httpServer.on('request', pluginChain(plugins));
  const sockets = trackSockets(httpServer);

  const port = await listen(httpServer, options.port ?? 4000, host);
  const url = `http://${host.includes(':') ? `[${host}]` : host}:${port}`;

  let controlServer: HttpServer | null = null;
  let controlUrl: string | null = null;
  if (controls && testDeps) {
    controls.onServerDown = async (down) => {
      if (down) {
        await new Promise<void>((resolve) => {
          httpServer.close(() => resolve());
          for (const s of sockets) s.destroy();
        });
      } else if (!httpServer.listening) {
        await listen(httpServer, port, host);
      }
    };
    controlServer = createServer(
      { keepAliveTimeout: IDLE_CONNECTION_KEPT_MS },
      pluginChain([testRoutesPlugin(testDeps)]),
    );
    const controlPort = await listen(controlServer, options.controlPort ?? 0, host);
    controlUrl = `http://${host}:${controlPort}`;
  }

  return {
    url,
    controlUrl,
    probeUrls: PROBE_PATHS.map((p) => url + p),
    demo,
    largeSchool,
    services,
    schoolRoomSize: socketIo.schoolRoomSize,
    examRoomSize: socketIo.examRoomSize,
    userRoomSize: socketIo.userRoomSize,
    close: async () => {
      closeWs();
      await new Promise<void>((resolve) => socketIo.io.close(() => resolve()));
      for (const s of sockets) s.destroy();
      if (httpServer.listening) await new Promise<void>((resolve) => httpServer.close(() => resolve()));
      if (controlServer) {
        controlServer.closeAllConnections();
        await new Promise<void>((resolve) => controlServer!.close(() => resolve()));
      }
      storage.close();
      uploads.dispose();
    },
  };
}

function listen(server: HttpServer, port: number, host: string): Promise<number> {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve((server.address() as AddressInfo).port);
    });
  });
}

/** Keeps the open connections of a server, so "server down" and close can cut them. */
function trackSockets(server: HttpServer): Set<Socket> {
  const sockets = new Set<Socket>();
  server.on('connection', (s: Socket) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return sockets;
}
