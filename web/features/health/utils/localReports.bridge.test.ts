// This computer's copies of the health reports over the real SQL bridge: kept clean (nothing to
// sync), replaced when the same month comes again, read back newest first.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { healthReport } from '../testing/healthReport';
import { keepLocalReports, localReport, localReports } from './localReports';

const bridge = useBridgeDatabase();

beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

describe('the local copies of health reports', () => {
  it('keeps each month once under "year-month", clean, and lists them newest first', async () => {
    await keepLocalReports([
      healthReport({ year: 2025, month: 3, provisional: true }),
      healthReport({ year: 2025, month: 12 }),
      healthReport({ year: 2024, month: 11 }),
    ]);
    await keepLocalReports([healthReport({ year: 2025, month: 3, provisional: false, dataNotes: ['final'] })]);

    const row = await DB.records.get('school_health_reports', '2025-3');
    expect(row).toMatchObject({ id: '2025-3', year: 2025, month: 3 });
    expect(Number(row?.isDirty ?? 0)).toBe(0);
    expect(await localReport({ year: 2025, month: 3 })).toMatchObject({ provisional: false, dataNotes: ['final'] });
    expect(await localReport({ year: 2025, month: 4 })).toBeNull();
    expect((await localReports()).map((r) => `${r.year}-${r.month}`)).toEqual(['2025-12', '2025-3', '2024-11']);
  });
});
