import { describe, expect, it } from 'vitest';
import { gateCandidateList, gateGroups, matchesGateSearch, type GateStaffRow } from './gateOfficers';

describe('gate officers', () => {
  const staff = (id: string, firstName: string, lastName: string, extra: Partial<GateStaffRow> = {}): GateStaffRow => ({
    id,
    firstName,
    lastName,
    staffType: 'Teacher',
    isGateOfficer: false,
    onGateDuty: false,
    ...extra,
  });

  it.each<[string, string[]]>([
    ['ada o', ['Ada Obi', 'Adaeze Okafor']],
    ['  ada    o  ', ['Ada Obi', 'Adaeze Okafor']],
    ['ADE', ['Bola Ade']],
    ['', ['Ada Obi', 'Adaeze Okafor', 'Bola Ade']],
    ['zed', []],
  ])('the search %j', (search, names) => {
    const rows = [staff('1', 'Ada', 'Obi'), staff('2', 'Adaeze', 'Okafor'), staff('3', 'Bola', 'Ade')];
    expect(rows.filter((r) => matchesGateSearch(r, search)).map((r) => `${r.firstName} ${r.lastName}`)).toEqual(names);
  });

  it.each<[number, number, string | null]>([
    [12, 8, '4 more. Type more of the name to narrow the list.'],
    [8, 8, null],
    [3, 3, null],
  ])('%i matching candidates list %i', (count, shown, overflow) => {
    const rows = Array.from({ length: count }, (_, i) => staff(`s${i}`, 'Tunde', `Name${i}`));
    const list = gateCandidateList(rows, 'tunde');
    expect(list.shown).toHaveLength(shown);
    expect(list.overflow).toBe(overflow);
  });

  it('an officer on duty is listed once, as an officer', () => {
    const groups = gateGroups([
      staff('o', 'Officer', 'OnDuty', { isGateOfficer: true, onGateDuty: true }),
      staff('d', 'Duty', 'Only', { onGateDuty: true }),
      staff('c', 'Plain', 'Candidate'),
    ]);
    expect(groups.officers.map((r) => r.id)).toEqual(['o']);
    expect(groups.onDutyOnly.map((r) => r.id)).toEqual(['d']);
    expect(groups.candidates.map((r) => r.id)).toEqual(['d', 'c']);
  });
});
