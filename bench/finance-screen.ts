/**
 * Times the Finance screen's reads over the shell's SQL bridge on a school with 3,000 invoices,
 * 6,000 payments and 600 expenses, all sealed (encrypted) as the administrator keeps them: the
 * first 200-row page of each list, the next page of payments, and the three cards summed over every
 * record. Prints the milliseconds of each, best and median of the rounds.
 *
 *   npm run bench:finance-screen [-- --rounds N]      (from the repository root)
 *
 * Needs shell/build/qen-loopback-host.
 */
import { performance } from 'node:perf_hooks';
import { buildWhereClause } from '../web/core/data/buildWhereClause';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { financeTotals } from '../web/features/finance/utils/financeTotals';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { numberArg } from './args';
import { randomRecordId } from './localRecords';

const INVOICES = 3_000;
const PAYMENTS = 6_000;
const EXPENSES = 600;
const STUDENTS = 1_000;
const PAGE = 200;
const BATCH = 1_000;
const ROUNDS = numberArg('--rounds') ?? 5;
const STATUSES = ['SUCCESSFUL', 'SUCCESSFUL', 'SUCCESSFUL', 'PENDING', 'REVERSED'];

const ms = (value: number) => `${value.toFixed(0).padStart(6)} ms`;
const day = (offset: number) => new Date(Date.UTC(2026, 8, 1) + offset * 86_400_000).toISOString();

async function putAll(db: LocalDatabase, store: string, records: Array<Record<string, unknown>>) {
  for (let at = 0; at < records.length; at += BATCH)
    await db.bulkPutAtomic(store, records.slice(at, at + BATCH), false);
}

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  const db = new LocalDatabase({ isOffline: () => false });
  try {
    await db.init({ dbName: `mirevald-admin-${randomRecordId()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
    db.setPassword('benchmark password');
    await db.deriveKey(randomRecordId());
    db.confirmUnlocked();
    const school = randomRecordId();
    const students = Array.from({ length: STUDENTS }, (_, i) => ({
      id: randomRecordId(),
      school,
      firstName: `First${i}`,
      lastName: `Family${i % 300}`,
      studentId: `ADM${i}`,
    }));
    const invoices = Array.from({ length: INVOICES }, (_, i) => ({
      id: randomRecordId(),
      school,
      student: students[i % STUDENTS].id,
      items: [{ description: 'Tuition', amount: 45_000 + (i % 5) * 1_000 }],
      totalAmount: 45_000 + (i % 5) * 1_000,
      dueDate: day(i % 120),
    }));
    const payments = Array.from({ length: PAYMENTS }, (_, i) => ({
      id: randomRecordId(),
      school,
      student: invoices[i % INVOICES].student,
      invoice: invoices[i % INVOICES].id,
      amount: 10_000 + (i % 7) * 500,
      status: STATUSES[i % STATUSES.length],
      paymentMethod: 'CASH',
      paymentType: 'Tuition',
      receiptNumber: `RCP-${i}`,
      date: day(i % 150),
    }));
    const expenses = Array.from({ length: EXPENSES }, (_, i) => ({
      id: randomRecordId(),
      school,
      amount: 5_000 + i,
      category: 'SUPPLIES',
      date: day(i % 150),
    }));
    const seeded = performance.now();
    await putAll(db, 'students', students);
    await putAll(db, 'invoices', invoices);
    await putAll(db, 'payments', payments);
    await putAll(db, 'expenses', expenses);
    console.log(
      `seeded ${INVOICES} invoices, ${PAYMENTS} payments, ${EXPENSES} expenses (sealed) in ${ms(performance.now() - seeded)}`,
    );

    const where = buildWhereClause({ schoolId: school });
    const select = db.readOnly.select.bind(db.readOnly) as Parameters<typeof financeTotals>[0];
    const steps: Array<[string, () => Promise<unknown>]> = [
      ['invoices, first page (due date)', () => db.getPage('invoices_with_details', PAGE, 0, where, 'due_date ASC')],
      ['payments, first page (date)', () => db.getPage('payments_with_details', PAGE, 0, where, 'date DESC')],
      ['payments, next page', () => db.getPage('payments_with_details', PAGE, PAGE, where, 'date DESC')],
      ['expenses, first page (date)', () => db.getPage('expenses_with_details', PAGE, 0, where, 'date DESC')],
      ['the three cards, every record', () => financeTotals(select, school)],
    ];
    const timings = new Map<string, number[]>(steps.map(([name]) => [name, []]));
    const screens: number[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      const screenStart = performance.now();
      for (const [name, step] of steps) {
        const started = performance.now();
        await step();
        timings.get(name)!.push(performance.now() - started);
      }
      screens.push(performance.now() - screenStart);
    }
    const best = (list: number[]) => Math.min(...list);
    const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    for (const [name, list] of timings)
      console.log(`${name.padEnd(34)} best ${ms(best(list))}  median ${ms(median(list))}`);
    console.log(
      `${'whole screen (lists and cards)'.padEnd(34)} best ${ms(best(screens))}  median ${ms(median(screens))}`,
    );
    const totals = await financeTotals(select, school);
    console.log(`cards: outstanding ${totals.outstanding}, collected ${totals.collected}, expenses ${totals.expenses}`);
  } finally {
    await db.close().catch(() => undefined);
    await host.stop();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
