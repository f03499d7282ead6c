import { describe, expect, it } from 'vitest';
import type { Club, ClubFormState, NamedPerson } from '../types';
import {
  addCandidates,
  duesBadge,
  duesLine,
  formStateOf,
  formValuesOf,
  formProblem,
  offlineClub,
  rosterOf,
} from './clubs';

const club = (fields: Partial<Club> = {}): Club => ({ id: 'c1', name: 'Debate Club', ...fields });

describe('the dues badge', () => {
  it.each([
    ['no current-term dues', null, 'No dues set', 'soft'],
    ['paid in full', { status: 'PAID', amountDue: 5000, amountPaid: 5000 }, 'PAID · 5000/5000', 'good'],
    ['part paid', { status: 'PARTIAL', amountDue: 5000, amountPaid: 2000 }, 'PARTIAL · 2000/5000', 'warning'],
    ['nothing paid, amount missing', { status: 'UNPAID', amountDue: 300 }, 'UNPAID · 0/300', 'bad'],
    ['waived, no amount due', { status: 'WAIVED', amountDue: 0, amountPaid: 0 }, 'WAIVED · WAIVED', 'soft'],
  ])('shows %s', (_case, dues, text, tone) => {
    expect(duesBadge(dues)).toEqual({ text, tone });
  });

  it.each([
    [{ duesAmount: 0, duesFrequency: 'TERM' }, null],
    [{ duesAmount: null }, null],
    [{ duesAmount: 5000, duesFrequency: 'TERM' }, 'Dues: 5000 (Per term)'],
    [{ duesAmount: 100, duesFrequency: 'WEEKLY' }, 'Dues: 100 (WEEKLY)'],
  ])('the card of a club with %o reads %s', (dues, line) => {
    expect(duesLine(dues)).toBe(line);
  });
});

describe('add-member candidates', () => {
  const students: NamedPerson[] = Array.from({ length: 40 }, (_, i) => ({
    id: `s${i}`,
    firstName: i === 3 ? 'Ada' : `Student${i}`,
    lastName: 'Okafor',
  }));
  const roster = rosterOf(
    club({
      membership: JSON.stringify([
        { id: 'm1', student: { id: 's0' }, status: 'ACTIVE' },
        { id: 'm2', student: 's1', status: 'PENDING' },
        { id: 'm3', student: 's2', status: 'REMOVED' },
      ]),
    }),
    new Map(),
  );

  it('leaves out active members, offers pending requesters and former members, at most 30', () => {
    const offered = addCandidates(students, roster, '').map((s) => s.id);
    expect(offered).toHaveLength(30);
    expect(offered).not.toContain('s0');
    expect(offered.slice(0, 2)).toEqual(['s1', 's2']);
  });

  it('searches first and last name together, in any case', () => {
    expect(addCandidates(students, roster, 'ADA OKA').map((s) => s.id)).toEqual(['s3']);
    expect(addCandidates(students, roster, 'nobody')).toEqual([]);
  });
});

describe('the club form values', () => {
  const state = (fields: Partial<ClubFormState> = {}): ClubFormState => ({
    ...formStateOf(null),
    name: 'x',
    ...fields,
  });

  it('drops officer rows without a role or a student, and trims the rest', () => {
    const values = formValuesOf(
      state({
        officers: [
          { role: ' President ', student: 's1' },
          { role: '  ', student: 's2' },
          { role: 'Secretary', student: '' },
        ],
      }),
    );
    expect(values.leadershipTeam).toEqual([{ role: 'President', student: 's1' }]);
  });

  it('saves empty numbers and texts as null', () => {
    expect(formValuesOf(state({ name: ' Chess ', maxMembers: '', duesAmount: ' ', description: ' ' }))).toMatchObject({
      name: 'Chess',
      maxMembers: null,
      duesAmount: null,
      description: null,
      category: null,
      staffInCharge: null,
      duesFrequency: 'TERM',
    });
  });

  it.each([
    [{ maxMembers: '-1' }, 'Max members must be 0 or more.'],
    [{ duesAmount: '-5' }, 'Dues amount must be 0 or more.'],
    [{ maxMembers: '2.5' }, 'Max members must be a whole number.'],
    [{ maxMembers: '0', duesAmount: '0' }, null],
  ])('checks %o', (fields, problem) => {
    expect(formProblem(state(fields))).toBe(problem);
  });

  it("keeps an edited club's advisor and officers when only the name changes", () => {
    const listed = club({
      patronId: 't9',
      patron: JSON.stringify({ id: 't9', firstName: 'Grace', lastName: 'Obi' }),
      leadershipTeam: JSON.stringify([{ id: 'o1', role: 'President', student: { id: 's4', firstName: 'A' } }]),
      maxMembers: 12,
      duesFrequency: null,
    });
    const edited = formValuesOf({ ...formStateOf(listed), name: 'Debate Society' });
    expect(edited).toMatchObject({
      name: 'Debate Society',
      staffInCharge: 't9',
      maxMembers: 12,
      duesFrequency: 'TERM',
      leadershipTeam: [{ role: 'President', student: 's4' }],
    });
  });

  it('saved offline, an edited club keeps its roster, members, leader and activities', () => {
    const membership = [{ id: 'm1', student: { id: 's0' }, status: 'ACTIVE' }];
    const edited = club({
      membership: JSON.stringify(membership),
      members: JSON.stringify(['s0']),
      leader: 's0',
      activities: [],
      createdAt: '2030-01-01T00:00:00.000Z',
    });
    const record = offlineClub(formValuesOf(state({ name: 'Renamed' })), edited, 'c1', 'school');
    expect(record).toMatchObject({ id: 'c1', name: 'Renamed', membership, members: ['s0'], leader: 's0' });
    expect(record.createdAt).toBe('2030-01-01T00:00:00.000Z');
    expect(offlineClub(formValuesOf(state()), null, 'local_1_ab', 'school')).toMatchObject({
      membership: [],
      members: [],
      leader: null,
    });
  });
});

describe('the roster', () => {
  it('names students from the entry, else the local students, else the id', () => {
    const roster = rosterOf(
      club({
        membership: [
          { id: 'a', student: { id: 's1', firstName: 'Ngozi', lastName: 'Eze' }, status: 'ACTIVE' },
          { id: 'b', student: { id: 's2' }, status: 'PENDING', currentTermDues: JSON.stringify({ status: 'UNPAID' }) },
          { id: 'c', student: 's3', status: 'ACTIVE' },
        ],
      }),
      new Map([['s2', { id: 's2', firstName: 'Tunde', lastName: 'Bello' }]]),
    );
    expect(roster.map((e) => [e.studentName, e.dues?.status ?? null])).toEqual([
      ['Ngozi Eze', null],
      ['Tunde Bello', 'UNPAID'],
      ['s3', null],
    ]);
  });
});
