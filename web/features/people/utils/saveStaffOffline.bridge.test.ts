import { describe, expect, it, vi } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import { saveStaffOffline } from './saveStaffOffline';

let db: LocalDatabase;
useUnlockedDatabase((opened) => ({ db } = opened));

describe('saveStaffOffline over the bridge', () => {
  it('leaves a field given as undefined as stored, writes the rest dirty and queues only what was given', async () => {
    const id = randomServerId();
    await db.put(
      'teachers',
      { id, firstName: 'Ada', lastName: 'Obi', email: `${id}@example.test`, role: 'TEACHER', phone: '0801' },
      false,
    );
    const saved = await saveStaffOffline(
      'teachers',
      id,
      { phone: undefined, qualification: 'M.Ed.', permissions: ['EDIT_RESULTS'] },
      db,
    );
    expect(saved).toBe(true);
    expect(await db.get('teachers', id)).toMatchObject({
      phone: '0801',
      qualification: 'M.Ed.',
      permissions: ['EDIT_RESULTS'],
      isDirty: true,
    });
    const queued = (await db.getPendingChanges('teachers')).filter((c) => c.recordId === id);
    expect(queued).toHaveLength(1);
    expect(queued[0].payload).not.toHaveProperty('phone');
    expect(queued[0].payload).toMatchObject({ qualification: 'M.Ed.' });
  });

  it('answers false and logs the store and id when the write fails', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await saveStaffOffline('no_such_store', 'x1', { phone: '1' }, db)).toBe(false);
    expect(log.mock.calls[0][0]).toBe('[saveStaffOffline] no_such_store/x1:');
    log.mockRestore();
  });
});
