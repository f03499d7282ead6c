import { describe, expect, it } from 'vitest';
import type { LocalDatabase } from './DB';
import { useUnlockedDatabase } from './testing/unlockedDatabase';

let db: LocalDatabase;
useUnlockedDatabase((opened) => ({ db } = opened));

describe('plainColumns over the bridge', () => {
  it('reads the named columns of the matching rows as stored, a sealed column blank', async () => {
    await db.bulkPut(
      'id_card_cache',
      [
        { id: 'image:photo:a', kind: 'image', url: 'https://example.test/a.jpg', data: 'data:image/jpeg;base64,AAAA' },
        { id: 'image:logo:s', kind: 'image', url: 'https://example.test/logo.png', data: 'data:image/png;base64,BBBB' },
        { id: 'settings:s', kind: 'settings', url: null, data: { preset: 'CR80' } },
      ],
      false,
    );
    const rows = await db.plainColumns('id_card_cache', ['id', 'url', 'data'], {
      clause: 'kind = ?',
      params: ['image'],
    });
    expect(rows.map((r) => [r.id, r.url]).sort()).toEqual([
      ['image:logo:s', 'https://example.test/logo.png'],
      ['image:photo:a', 'https://example.test/a.jpg'],
    ]);
    expect(rows.every((r) => !r.data)).toBe(true);
    // The records themselves still open whole.
    expect((await db.get('id_card_cache', 'image:photo:a'))?.data).toBe('data:image/jpeg;base64,AAAA');
  });

  it.each([[[]], [['id', 'no_such_column']], [['id; DROP TABLE id_card_cache']], [['"id"']]])(
    'refuses the column list %j',
    async (columns) => {
      await expect(db.plainColumns('id_card_cache', columns)).rejects.toThrow(/plainColumns/);
    },
  );

  it('reads tables only', async () => {
    await expect(db.plainColumns('students_with_class', ['id'])).rejects.toThrow(/tables only/);
  });
});
