import { beforeAll, describe, expect, it } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import { readNomineePeople } from './people';
import { voteSessionFromServer } from './voting';

// Ballots naming a student, a teacher and a staff member, a person of an unlisted model (looked for
// among the students), and someone in no table; and a session that went through the store's own write.
let db: LocalDatabase;
useUnlockedDatabase((opened) => ({ db } = opened));

const SCHOOL = randomServerId();
const ids = { ada: randomServerId(), tunde: randomServerId(), grace: randomServerId(), gone: randomServerId() };

beforeAll(async () => {
  await db.bulkPutAtomic(
    'students',
    [{ id: ids.ada, schoolId: SCHOOL, studentId: 'N-1', firstName: 'Ada', lastName: 'Obi', isActive: true }] as never,
    false,
  );
  await db.bulkPutAtomic(
    'teachers',
    [
      { id: ids.tunde, schoolId: SCHOOL, role: 'teacher', firstName: 'Tunde', lastName: 'Bello', email: 't@x.test' },
    ] as never,
    false,
  );
  await db.bulkPutAtomic(
    'non_teaching_staff',
    [
      {
        id: ids.grace,
        schoolId: SCHOOL,
        firstName: 'Grace',
        lastName: 'Eke',
        email: 'g@x.test',
        role: 'Cleaner',
        roleCategory: 'SUPPORT',
      },
    ] as never,
    false,
  );
});

const session = (nominees: unknown[]) =>
  voteSessionFromServer(
    { id: randomServerId(), title: 'Prefect', nominees: nominees.map((nominee, i) => ({ id: `e${i}`, nominee })) },
    SCHOOL,
  );

describe('the nominees’ names', () => {
  it('reads each person from the table of their model, one query per table', async () => {
    const people = await readNomineePeople(db, [
      session([
        { id: ids.ada, model: 'Student' },
        { id: ids.tunde, model: 'Teacher' },
      ]),
      session([{ id: ids.grace, model: 'NonTeachingStaff' }, { id: ids.ada, model: 'Parent' }, ids.gone]),
    ]);
    expect(Object.fromEntries([...people].map(([id, p]) => [id, `${p.firstName} ${p.lastName}`]))).toEqual({
      [ids.ada]: 'Ada Obi',
      [ids.tunde]: 'Tunde Bello',
      [ids.grace]: 'Grace Eke',
    });
  });

  it('keeps a ballot whole through the store: entries, results and votes are more than references', async () => {
    const stored = {
      ...session([
        { id: ids.ada, model: 'Student' },
        { id: ids.tunde, model: 'Teacher' },
      ]),
      result: [{ id: 'r1', result: { id: ids.ada, model: 'Student' } }],
      voteRecords: [{ id: 'v1', voter: null, nominee: { id: ids.ada, model: 'Student' } }],
    };
    await db.put('vote_sessions', { ...stored, nominees: stored.nominees.map((n) => ({ ...n, voteCount: 3 })) }, false);
    const [row] = (await db.getAll('vote_sessions')).filter((r) => r.id === stored.id);
    expect(row).toMatchObject({
      nominees: [{ id: 'e0', nominee: { id: ids.ada }, voteCount: 3 }, { id: 'e1' }],
      result: [{ result: { id: ids.ada, model: 'Student' } }],
      voteRecords: [{ id: 'v1', nominee: { id: ids.ada } }],
    });
  });
});
