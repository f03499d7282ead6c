import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { EnqueueRequest } from '@/features/downloads';
import { exportLocalData, LOCAL_EXPORT_STORES } from './exportLocalData';

const NOW = new Date(Date.UTC(2025, 2, 14, 23, 45));

/** Runs the export over records given per store; a store given as an Error fails to read. */
async function exported(stores: Record<string, Array<Record<string, unknown>> | Error>, storeNames?: string[]) {
  const queued: EnqueueRequest[] = [];
  const read: string[] = [];
  const count = await exportLocalData(storeNames, {
    getAll: async (store) => {
      read.push(store);
      const records = stores[store] ?? [];
      if (records instanceof Error) throw records;
      return records;
    },
    enqueue: (request) => queued.push(request),
    now: () => NOW,
  });
  expect(queued).toHaveLength(1);
  const bytes = new Uint8Array(await queued[0].blob!.arrayBuffer());
  return { count, read, request: queued[0], bytes, files: unzipSync(bytes) };
}

const csvOf = (files: Record<string, Uint8Array>, name: string) => strFromU8(files[name].subarray(3));

describe('exportLocalData', () => {
  it('queues a README-only archive and answers 0 when nothing is kept here', async () => {
    const { count, request, files } = await exported({});
    expect(count).toBe(0);
    expect(request).toMatchObject({ kind: 'blob', fileName: 'mirevald-data-2025-03-14.zip' });
    expect(request.blob!.type).toBe('application/zip');
    expect(Object.keys(files)).toEqual(['README.txt']);
    const lines = strFromU8(files['README.txt']).split('\r\n');
    expect(lines).toEqual([
      'QEN data export',
      `Made ${NOW.toLocaleString('en-GB')} from the copy kept on this computer.`,
      'Changes not yet sent to the server are included; records this computer',
      "doesn't keep are not.",
      '',
    ]);
  });

  it('writes one file per store with columns in order of first appearance', async () => {
    const { count, files } = await exported({
      classes: [
        { id: 'c2', name: 'JSS 2', subjects: ['s1', 's2'], updatedAt: '2025-03-02T00:00:00.000Z', isDirty: true },
        { id: 'c1', name: '=HYPERLINK("x")', capacity: null },
        { id: 'c3', name: 'SS 1', teacher: { id: 't1' }, extra: 'only here' },
      ],
      sessions: [{ id: 's1', year: '2024/2025', _deleted: true }],
      terms: new Error('DB_LOCKED'),
    });
    expect(count).toBe(1);
    expect(Object.keys(files)).toEqual(['classes.csv', 'README.txt']);
    expect(csvOf(files, 'classes.csv').split('\r\n')).toEqual([
      'id,name,subjects,updatedAt,capacity,teacher,extra',
      'c2,JSS 2,"[""s1"",""s2""]",2025-03-02T00:00:00.000Z,,,',
      `c1,"'=HYPERLINK(""x"")",,,,,`,
      'c3,SS 1,,,,"{""id"":""t1""}",only here',
    ]);
    expect(strFromU8(files['README.txt']).split('\r\n').slice(5)).toEqual(['Classes: 3']);
  });

  it('leaves out deleted records and records that did not decrypt, and their fields', async () => {
    const { files } = await exported({
      students: [
        { id: 'a', firstName: 'Ada' },
        { id: 'b', _deleted: true, deletedNote: 'gone' },
        { id: 'c', _decryptionFailed: true, updatedAt: 'x' },
        { id: 'd', firstName: 'Bola', _deleted: false },
      ],
    });
    expect(csvOf(files, 'students.csv')).toBe('id,firstName,_deleted\r\na,Ada,\r\nd,Bola,false');
    expect(strFromU8(files['README.txt'])).toContain('\r\nStudents: 2');
  });

  it('reads only the stores the sync engine carries when their names are given', async () => {
    const teacherStores = LOCAL_EXPORT_STORES.filter(
      (s) => !['non_teaching_staff', 'payments', 'invoices', 'expenses'].includes(s),
    );
    const { read } = await exported({}, [...teacherStores, 'lesson_notes']);
    expect(read).toEqual(teacherStores);
    expect(read).toHaveLength(16);
  });

  it('makes an archive that unzip checks, with a byte-order mark on every CSV file and none on the README', async () => {
    const all = Object.fromEntries(
      LOCAL_EXPORT_STORES.map((store, i) => [store, [{ id: `${store}-1`, n: i, name: 'Émile ₦' }]]),
    );
    const { count, bytes, files } = await exported(all);
    expect(count).toBe(20);
    const dir = mkdtempSync(join(tmpdir(), 'qen-export-'));
    const zipPath = join(dir, 'export.zip');
    writeFileSync(zipPath, bytes);
    expect(execFileSync('unzip', ['-t', zipPath], { encoding: 'utf8' })).toContain('No errors detected');
    expect(execFileSync('unzip', ['-Z1', zipPath], { encoding: 'utf8' }).trim().split('\n')).toEqual([
      ...LOCAL_EXPORT_STORES.map((s) => `${s}.csv`),
      'README.txt',
    ]);
    // Every entry is deflated (method 8).
    expect(
      execFileSync('unzip', ['-Zv', zipPath], { encoding: 'utf8' }).match(/compression method:\s+deflated/g),
    ).toHaveLength(21);
    for (const store of LOCAL_EXPORT_STORES)
      expect([...files[`${store}.csv`].subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(files['README.txt'][0]).toBe('Q'.charCodeAt(0));
    expect(csvOf(files, 'students.csv')).toBe('id,n,name\r\nstudents-1,0,Émile ₦');
  });
});
