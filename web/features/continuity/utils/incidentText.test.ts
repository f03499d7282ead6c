import { describe, expect, it } from 'vitest';
import { closeWarning, itemLink, recoveryLeft } from './incidentText';

describe('incident words', () => {
  it.each([
    [0, null, '0 recovery items left'],
    [1, '1 recovery item is not ticked. You can still close it.', '1 recovery item left'],
    [2, '2 recovery items are not ticked. You can still close it.', '2 recovery items left'],
  ])('%i open recovery items', (count, warning, left) => {
    expect(closeWarning(count)).toBe(warning);
    expect(recoveryLeft(count)).toBe(left);
  });

  it.each([
    ['SYNC_CENTRE', '/admin/continuity', { to: '/admin/sync', label: 'Open the Sync Centre' }],
    ['BACKUP_RESTORE', '/admin/continuity', { to: '/admin/settings', label: 'Settings: Backup & Restore' }],
    ['GATE_LOG', '/admin/continuity', { to: '/admin/attendance/reports', label: 'Open attendance reports' }],
    ['SYNC_CENTRE', '/teacher/admin/continuity', { to: '/teacher/sync', label: 'Open the Sync Centre' }],
    [
      'SYNC_CENTRE',
      '/non-teaching-staff/admin/continuity',
      { to: '/non-teaching-staff/sync', label: 'Open the Sync Centre' },
    ],
    ['ATTENDANCE', '/teacher/admin/continuity', null],
    [null, '/admin/continuity', null],
  ])('the %s link from %s', (link, base, expected) => {
    expect(itemLink(link, base)).toEqual(expected);
  });
});
