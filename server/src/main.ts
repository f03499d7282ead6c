import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import type { OutgoingMail } from './shared/accounts.js';
import { DEMO_ACCOUNTS } from './seed/demo.js';
import type { LargeSchoolSummary } from './seed/largeSchool.js';
import { startServer } from './server.js';

const USAGE = `Usage: tsx src/main.ts [options]
  --port N          port to listen on (env QEN_SERVER_PORT, default 4000)
  --host ADDR       address to listen on (env QEN_SERVER_HOST, default 127.0.0.1)
  --data DIR        data folder (env QEN_SERVER_DATA, default server/data, or server/data-large with
                    --large-school); "memory" keeps no file
  --test-mode       enable the test controls, loopback only (env QEN_SERVER_TEST_MODE=1)
  --control-port N  port of the test controls (env QEN_SERVER_CONTROL_PORT, default: any free one)
  --reset           wipe the data and seed the demo school again
  --large-school    seed the large school (the demo grown to 1,500 students, 80 staff, 40 sections and
                    a year of records) instead of the demo one, in its own data folder
  --print-mail      print every outgoing e-mail (to, subject, code) here (env QEN_SERVER_PRINT_MAIL=1)
  (env QEN_LEDGER_SIGNING_KEY signs the ledger's entries with an HMAC; unset, plain SHA-256)
  --help            show this text`;

/** The stand-in's e-mail goes nowhere, so whoever runs it reads the codes here. */
function printMail(mail: OutgoingMail): void {
  console.log(`[mail] to ${mail.to}: ${mail.subject}${mail.code ? ` — code ${mail.code}` : ''}`);
}

/** What seeding the large school made and how long it took. */
function printLargeSchool(summary: LargeSchoolSummary): void {
  const { counts } = summary;
  const records = Object.values(counts).reduce((sum, n) => sum + n, 0);
  console.log(
    `Large school seeded in ${(summary.ms / 1000).toFixed(1)} s: ${counts.students ?? 0} students, ` +
      `${(counts.teachers ?? 0) + (counts.non_teaching_staff ?? 0)} staff, ${counts.class_sections ?? 0} sections, ` +
      `${counts.attendance ?? 0} register marks, ${counts.grade_records ?? 0} grades; ` +
      `${records} records, ${(summary.bytes / 1e6).toFixed(1)} MB of record data.`,
  );
}

/** Reads flags, falling back to environment variables, and starts the server. */
async function main(): Promise<void> {
  const { values } = parseArgs({
    options: {
      port: { type: 'string' },
      host: { type: 'string' },
      data: { type: 'string' },
      'test-mode': { type: 'boolean' },
      'control-port': { type: 'string' },
      reset: { type: 'boolean' },
      'large-school': { type: 'boolean' },
      'print-mail': { type: 'boolean' },
      help: { type: 'boolean' },
    },
  });
  if (values.help) {
    console.log(USAGE);
    return;
  }
  const env = process.env;
  const port = Number(values.port ?? env.QEN_SERVER_PORT ?? 4000);
  const controlPort = Number(values['control-port'] ?? env.QEN_SERVER_CONTROL_PORT ?? 0);
  if (!Number.isInteger(port) || port < 0 || port > 65535 || !Number.isInteger(controlPort)) {
    console.error(USAGE);
    process.exitCode = 2;
    return;
  }
  const largeSchool = values['large-school'] ?? false;
  // The large school keeps a folder of its own, so trying it never wipes anyone's demo data.
  const dataOption =
    values.data ?? env.QEN_SERVER_DATA ?? resolve(import.meta.dirname, largeSchool ? '../data-large' : '../data');
  const server = await startServer({
    port,
    host: values.host ?? env.QEN_SERVER_HOST ?? '127.0.0.1',
    dataDir: dataOption === 'memory' ? null : dataOption,
    testMode: values['test-mode'] ?? env.QEN_SERVER_TEST_MODE === '1',
    controlPort,
    reset: values.reset ?? false,
    largeSchool,
    ledgerSigningKey: env.QEN_LEDGER_SIGNING_KEY || null,
    onMail: values['print-mail'] || env.QEN_SERVER_PRINT_MAIL === '1' ? printMail : undefined,
  });
  console.log(`QEN_SERVER_URL=${server.url}`);
  if (server.controlUrl) console.log(`QEN_SERVER_CONTROL_URL=${server.controlUrl}`);
  console.log(`QEN_PROBE_URLS=${server.probeUrls.join(',')}`);
  if (server.largeSchool) printLargeSchool(server.largeSchool);
  console.log(
    server.demo
      ? 'Demo school seeded (join code DEMO42). Accounts:'
      : 'Existing data kept (--reset seeds the demo school again). Demo accounts:',
  );
  for (const a of DEMO_ACCOUNTS) console.log(`  ${a.role.padEnd(19)} ${a.email.padEnd(22)} ${a.password}`);
  const stop = () => {
    server.close().finally(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((err: unknown) => {
  console.error('[server] could not start:', err instanceof Error ? err.message : err);
  process.exit(1);
});
