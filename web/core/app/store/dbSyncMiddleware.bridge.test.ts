// The middlewares writing through a real local database over the shell's SQL bridge.
import { expect, it, vi } from 'vitest';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { createAppStore } from './store';
import { schoolActions } from './schoolSlice';
import { teacherActions } from './teacherSlice';
import { rawConnection } from '@/core/data/testing/rawConnection';

const bridge = useBridgeDatabase();

it('stores mirrored records clean, so nothing is queued for the server', async () => {
  const db = bridge.newDatabase();
  await db.init({ dbName: bridge.freshName('admin') });
  const writer = {
    put: db.put.bind(db),
    bulkPut: db.bulkPut.bind(db),
    putTeacher: db.putTeacher.bind(db),
  };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  const [classId, teacherId] = [randomServerId(), randomServerId()];

  store.dispatch(schoolActions.setClasses([{ id: classId, name: 'JSS1 Gold' }]));
  store.dispatch(
    teacherActions.setTeacher({
      id: teacherId,
      firstName: 'Ada',
      lastName: 'Obi',
      email: 'ada@demo.school',
      role: 'TEACHER',
    }),
  );

  await vi.waitFor(async () => {
    expect(await db.get('classes', classId)).toMatchObject({ id: classId, name: 'JSS1 Gold', isDirty: 0 });
    expect(await db.get('teachers', teacherId)).toMatchObject({ id: teacherId, firstName: 'Ada' });
  });
  const queued = await rawConnection(db).select<{ n: number }>('SELECT COUNT(*) AS n FROM sync_log', []);
  expect(queued[0].n).toBe(0);
});
