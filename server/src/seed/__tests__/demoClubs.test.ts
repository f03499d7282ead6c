import { afterAll, describe, expect, it, vi } from 'vitest';
import { Storage } from '../../storage/db.js';
import { seedDemoSchool } from '../demo.js';

vi.setConfig({ testTimeout: 180_000 });

const storage = new Storage(null);
afterAll(() => storage.close());

describe('the demo clubs', () => {
  it('seeds four clubs with members, this term’s dues in every state, two requests and three activities', async () => {
    const demo = await seedDemoSchool(storage, new Date('2026-12-14T10:00:00Z'));
    const clubs = storage.listLive({
      collection: 'clubs',
      schoolId: demo.schoolId,
      where: [],
      offset: 0,
      limit: 10,
    }).items;
    expect(clubs.map((c) => c.data.name)).toEqual(['Debate Club', 'Science Club', 'Drama Society', 'Football Club']);
    const entries = clubs.flatMap(
      (c) => c.data.membership as Array<{ status: string; currentTermDues: { status: string } | null }>,
    );
    for (const club of clubs) {
      const active = (club.data.membership as Array<{ status: string }>).filter((e) => e.status === 'ACTIVE');
      expect(active.length).toBeGreaterThanOrEqual(8);
      expect(active.length).toBeLessThanOrEqual(15);
      expect(demo.teacherIds).toContain(club.data.staffInCharge);
    }
    expect(entries.filter((e) => e.status === 'PENDING')).toHaveLength(2);
    expect(new Set(entries.map((e) => e.currentTermDues?.status).filter(Boolean))).toEqual(
      new Set(['PAID', 'PARTIAL', 'UNPAID']),
    );
    const activities = storage
      .listLive({ collection: 'events', schoolId: demo.schoolId, where: [], offset: 0, limit: 1000 })
      .items.filter((e) => e.data.clubId);
    expect(activities.map((e) => e.data.category)).toEqual(['EXTRACURRICULAR', 'EXTRACURRICULAR', 'EXTRACURRICULAR']);
  });
});
