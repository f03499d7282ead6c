import { describe, expect, it } from 'vitest';
import { BUILT_SCREENS } from './builtScreens';
import { declaredScreens } from './routeDeclarations';
import { FRAME_PIECES, mergeScreenLists, type AreaScreens } from './screenRegistry';

const load = async () => ({ default: () => null });

describe('the screen registry', () => {
  it.each<[string, Array<readonly [string, AreaScreens]>, string]>([
    [
      'two areas',
      [
        ['people', { screens: { Roll: load } }],
        ['exams', { screens: { Roll: load } }],
      ],
      'by people and by exams',
    ],
    [
      'a screen and a settings panel of one area',
      [['fees', { screens: { Fees: load }, settingsPanels: { Fees: load } }]],
      'by fees and by fees',
    ],
    [
      'two areas for one settings panel',
      [
        ['backups', { settingsPanels: { backupRestore: load } }],
        ['continuity', { settingsPanels: { backupRestore: load } }],
      ],
      'by backups and by continuity',
    ],
  ])('refuses a name registered twice by %s', (_case, areas, owners) => {
    expect(() => mergeScreenLists(areas)).toThrow(`registered twice (${owners})`);
  });

  it('keeps every registered screen of distinct names', () => {
    const merged = mergeScreenLists([
      ['a', { screens: { One: load } }],
      ['b', { screens: { Two: load }, settingsPanels: { three: load } }],
    ]);
    expect(Object.keys(merged.screens).sort()).toEqual(['One', 'Two']);
    expect(Object.keys(merged.settingsPanels)).toEqual(['three']);
  });

  it('registers only names the route rows declare or the frames ask for', () => {
    const known = new Set([...declaredScreens(), ...FRAME_PIECES]);
    expect(Object.keys(BUILT_SCREENS).filter((name) => !known.has(name))).toEqual([]);
  });
});
