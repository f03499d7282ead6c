/**
 * Every screen of this build: the application's own and each area's
 * `features/<area>/screens.ts`, found by file name so that adding an area
 * edits nothing here.
 */
import { APP_SCREENS, areaOfScreensFile, mergeScreenLists, type AreaScreens } from './screenRegistry';

const areaModules = import.meta.glob<{ areaScreens: AreaScreens }>('../../../features/*/screens.ts', { eager: true });

const BUILT = mergeScreenLists([
  ['core/app', APP_SCREENS],
  ...Object.entries(areaModules).map(([file, module]) => [areaOfScreensFile(file), module.areaScreens] as const),
]);

/** The screens the route rows and frames name. */
export const BUILT_SCREENS = BUILT.screens;
/** The panels the settings pages host, by the settings index's ids. */
export const BUILT_SETTINGS_PANELS = BUILT.settingsPanels;

export function isScreenBuilt(name: string): boolean {
  return Object.hasOwn(BUILT_SCREENS, name);
}
