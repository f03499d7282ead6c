/**
 * Lists the screens the route table names, and the settings panels the settings index hosts, that this
 * build does not have yet.
 *
 *   cd web && npx tsx scripts/missing-screens.ts
 */
import { readdirSync, existsSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { declaredScreens } from '../core/app/routes/routeDeclarations';
import { hostedPanelIds } from '../features/settings/settingsSections';
import { APP_SCREENS, mergeScreenLists, type AreaScreens } from '../core/app/routes/screenRegistry';

// The page build finds the areas' lists with Vite's glob; outside Vite, read the folder.
const featuresDir = fileURLToPath(new URL('../features/', import.meta.url));
const areas: Array<readonly [string, AreaScreens]> = [['core/app', APP_SCREENS]];
for (const area of readdirSync(featuresDir)) {
  const file = `${featuresDir}${area}/screens.ts`;
  if (!existsSync(file)) continue;
  const module = (await import(pathToFileURL(file).href)) as { areaScreens: AreaScreens };
  areas.push([area, module.areaScreens]);
}
const built = mergeScreenLists(areas);

const declared = declaredScreens();
const missing = declared.filter((name) => !Object.hasOwn(built.screens, name));
const missingPanels = hostedPanelIds.filter((id) => !Object.hasOwn(built.settingsPanels, id));

for (const name of missing) console.log(name);
console.error(`${missing.length} of ${declared.length} screens are not available in this build.`);
for (const id of missingPanels) console.log(`settings panel ${id}`);
console.error(`${missingPanels.length} of ${hostedPanelIds.length} settings panels are not available in this build.`);
