import { describe, expect, it } from 'vitest';
import {
  canSendDuty,
  dutyDate,
  dutyInput,
  dutyPermissionLabel,
  dutyStatusLabel,
  emptyDutyForm,
  needsSupervisor,
  offersPostCode,
  proofSummary,
  weekdayLabel,
  type DutyForm,
} from './staffDuties';

const once = (over: Partial<DutyForm> = {}): DutyForm => ({
  ...emptyDutyForm(),
  staff: 's1',
  title: 'Gate duty',
  date: '2030-03-04',
  ...over,
});
const weekly = (over: Partial<DutyForm> = {}): DutyForm =>
  once({
    kind: 'weekly',
    date: '',
    weekdays: ['MONDAY'],
    startDate: '2030-03-04',
    endDate: '2030-03-31',
    startTime: '07:00',
    endTime: '08:00',
    ...over,
  });

describe('the new-duty dialog', () => {
  it.each<[string, DutyForm, boolean]>([
    ['a one-off duty without times', once(), true],
    ['a one-off duty without a date', once({ date: '' }), false],
    ['no staff member', once({ staff: '' }), false],
    ['a blank title', once({ title: '  ' }), false],
    ['a sign-off without a supervisor', once({ proof: { ...emptyDutyForm().proof, supervisorSignOff: true } }), false],
    [
      'a sign-off with a supervisor',
      once({ supervisor: 's2', proof: { ...emptyDutyForm().proof, supervisorSignOff: true } }),
      true,
    ],
    ['a complete weekly duty', weekly(), true],
    ['a weekly duty without an end time', weekly({ endTime: '' }), false],
    ['a weekly duty without a start time', weekly({ startTime: '' }), false],
    ['a weekly duty without "Until"', weekly({ endDate: '' }), false],
    ['a weekly duty without a weekday', weekly({ weekdays: [] }), false],
  ])('%s: %s', (_case, form, expected) => {
    expect(canSendDuty(form)).toBe(expected);
  });

  it('warns about the supervisor only while a sign-off is required without one', () => {
    const signOff = { ...emptyDutyForm().proof, supervisorSignOff: true };
    expect([needsSupervisor(once()), needsSupervisor(once({ proof: signOff }))]).toEqual([false, true]);
  });

  it('sends a one-off duty at midnight UTC, leaving out empty texts', () => {
    expect(dutyInput(once({ location: ' ', description: 'Watch the gate ' }), 'sch')).toEqual({
      staff: 's1',
      title: 'Gate duty',
      description: 'Watch the gate',
      dutyType: 'GENERAL',
      proof: { location: true, postCode: false, photo: false, supervisorSignOff: false },
      school: 'sch',
      date: '2030-03-04T00:00:00.000Z',
    });
  });

  it('sends a weekly duty with its weekdays in week order and its permissions', () => {
    const input = dutyInput(weekly({ weekdays: ['WEDNESDAY', 'MONDAY'], permissions: ['MANAGE_SECURITY'] }), 'sch');
    expect(input).toMatchObject({
      weekdays: ['MONDAY', 'WEDNESDAY'],
      startDate: '2030-03-04',
      endDate: '2030-03-31',
      startTime: '07:00',
      endTime: '08:00',
      permissions: ['MANAGE_SECURITY'],
    });
    expect(input).not.toHaveProperty('date');
    expect(input).not.toHaveProperty('school');
  });
});

describe('labels', () => {
  it.each<[Record<string, boolean> | null, string]>([
    [{ location: true, postCode: true, photo: false, supervisorSignOff: true }, 'on grounds · post code · sign-off'],
    [{ location: false, postCode: false, photo: true, supervisorSignOff: false }, 'photo'],
    [{ location: false, postCode: false, photo: false, supervisorSignOff: false }, 'Self-reported'],
    [null, 'Self-reported'],
  ])('proof summary %#', (proof, expected) => {
    expect(proofSummary(proof)).toBe(expected);
  });

  it.each<[{ proof?: Record<string, boolean> | null; assignment?: string | null }, boolean]>([
    [{ proof: { postCode: true }, assignment: null }, true],
    [{ proof: { postCode: true }, assignment: 'weekly-1' }, false],
    [{ proof: { postCode: false }, assignment: null }, false],
  ])('"Post code" on a dated duty %#', (duty, expected) => {
    expect(offersPostCode(duty)).toBe(expected);
  });

  it.each<[string, string]>([
    ['MANAGE_SECURITY', 'Scan ID cards at the gate'],
    ['MANAGE_HEALTH', 'Manage health records'],
    ['MANAGE_CONTINUITY', 'Manage_continuity'],
  ])('granted key %s', (key, expected) => {
    expect(dutyPermissionLabel(key)).toBe(expected);
  });

  it('statuses, weekdays and dates', () => {
    expect([dutyStatusLabel('IN_PROGRESS'), dutyStatusLabel(null), dutyStatusLabel('PAUSED')]).toEqual([
      'In Progress',
      'Scheduled',
      'PAUSED',
    ]);
    expect(weekdayLabel('WEDNESDAY')).toBe('Wed');
    expect([dutyDate('2026-12-12T00:00:00.000Z'), dutyDate(null)]).toEqual(['Sat 12 Dec', '—']);
  });
});
