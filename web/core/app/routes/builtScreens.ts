/**
 * Every screen of this build: the application's own and each area's
 * `features/<area>/screens.ts`, found by file name so that adding an area
 * edits nothing here.
 */
import { APP_SCREENS, areaOfScreensFile, mergeScreenLists, type AreaScreens } from './screenRegistry';

const areaModules = import.meta.glob<{ areaScreens: AreaScreens }>('../../../features/*/screens.ts', { eager: true });

export const BUILT_SCREENS = mergeScreenLists([
  ['core/app', APP_SCREENS],
  ...Object.entries(areaModules).map(([file, module]) => [areaOfScreensFile(file), module.areaScreens] as const),
]);

export function isScreenBuilt(name: string): boolean {
  return Object.hasOwn(BUILT_SCREENS, name);
}
