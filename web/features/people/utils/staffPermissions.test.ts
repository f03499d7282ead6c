import { describe, expect, it } from 'vitest';
import { PERMISSION_KEYS } from '@qen/contract';
import {
  STAFF_PERMISSION_OPTIONS,
  heldPermissionKeys,
  permissionLabel,
  permissionRows,
  toggledPermission,
} from './staffPermissions';

describe('staff permission options', () => {
  it('offers every grantable key once, each with a hint, starting with EDIT_RESULTS', () => {
    expect(STAFF_PERMISSION_OPTIONS.map((o) => o.key).sort()).toEqual([...PERMISSION_KEYS].sort());
    expect(STAFF_PERMISSION_OPTIONS[0]).toEqual({ key: 'EDIT_RESULTS', hint: 'Approve changes to locked grades' });
    expect(STAFF_PERMISSION_OPTIONS.every((o) => o.hint)).toBe(true);
    expect(permissionLabel('EDIT_RESULTS')).toBe('Edit_results');
  });

  it.each<[string, unknown, string[]]>([
    ['not a list', 'MANAGE_LIBRARY', []],
    ['missing', undefined, []],
    [
      'lower case read as upper case, once',
      ['manage_library', 'MANAGE_LIBRARY', ' view_reports '],
      ['MANAGE_LIBRARY', 'VIEW_REPORTS'],
    ],
    ['blank and non-text entries dropped', ['', null, 3, 'EDIT_RESULTS'], ['EDIT_RESULTS']],
  ])('held keys: %s', (_, given, expected) => {
    expect(heldPermissionKeys(given)).toEqual(expected);
  });

  it('lists a retired key after the grantable ones, without a hint, and lets it be unticked away', () => {
    const held = heldPermissionKeys(['manage_library', 'OLD_RETIRED_KEY']);
    const rows = permissionRows(held);
    expect(rows.slice(0, STAFF_PERMISSION_OPTIONS.length)).toEqual(STAFF_PERMISSION_OPTIONS);
    expect(rows.at(-1)).toEqual({ key: 'OLD_RETIRED_KEY', hint: null });
    expect(toggledPermission(held, 'OLD_RETIRED_KEY')).toEqual(['MANAGE_LIBRARY']);
    expect(toggledPermission(['MANAGE_LIBRARY'], 'EDIT_RESULTS')).toEqual(['MANAGE_LIBRARY', 'EDIT_RESULTS']);
  });
});
