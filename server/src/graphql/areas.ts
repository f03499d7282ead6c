import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import type { AreaOperations } from './feature.js';

/** The file by which an area registers its operations: found here, so nothing below the areas names one. */
export const OPERATIONS_FILE = 'operations.ts';

const FEATURES = fileURLToPath(new URL('../features/', import.meta.url));

/** One area's registration, named by its folder. */
export interface RegisteredArea {
  area: string;
  operations: AreaOperations;
}

/**
 * The areas in the order their modules are attached: by name, each after the areas it names in
 * `after`. Throws on an `after` naming no area, or on areas that wait for each other.
 */
export function orderAreas(areas: readonly RegisteredArea[]): RegisteredArea[] {
  const byName = new Map(areas.map((entry) => [entry.area, entry]));
  const ordered: RegisteredArea[] = [];
  const placed = new Set<string>();
  const placing = new Set<string>();
  const place = (entry: RegisteredArea) => {
    if (placed.has(entry.area)) return;
    if (placing.has(entry.area)) throw new Error(`areas wait for each other: ${[...placing, entry.area].join(' → ')}`);
    placing.add(entry.area);
    for (const name of entry.operations.after ?? []) {
      const before = byName.get(name);
      if (!before) throw new Error(`area ${entry.area} comes after ${name}, which registers no operations`);
      place(before);
    }
    placing.delete(entry.area);
    placed.add(entry.area);
    ordered.push(entry);
  };
  for (const entry of [...areas].sort((a, b) => a.area.localeCompare(b.area))) place(entry);
  return ordered;
}

/** Every area folder with an operations file, loaded; throws if one exports no `operations`. */
async function loadAreas(): Promise<RegisteredArea[]> {
  const names = readdirSync(FEATURES, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && existsSync(join(FEATURES, entry.name, OPERATIONS_FILE)))
    .map((entry) => entry.name);
  const areas = await Promise.all(
    names.map(async (area) => {
      const loaded = (await import(pathToFileURL(join(FEATURES, area, OPERATIONS_FILE)).href)) as {
        operations?: AreaOperations;
      };
      if (!loaded.operations) throw new Error(`features/${area}/${OPERATIONS_FILE} exports no \`operations\``);
      return { area, operations: loaded.operations };
    }),
  );
  return orderAreas(areas);
}

/** The registered areas, loaded once when the server's code is. */
export const registeredAreas: readonly RegisteredArea[] = await loadAreas();
