/**
 * Where map tiles come from: the build setting REACT_APP_MAP_TILES, a Leaflet address template
 * such as "https://tile.openstreetmap.org/{z}/{x}/{y}.png". Unset, maps draw no tiles and say so.
 * Free of `import.meta`, so the build configuration can add the tile server's origin to the
 * page's Content-Security-Policy.
 */
export function mapTileTemplate(env: Record<string, string | undefined>): string {
  const template = env.REACT_APP_MAP_TILES?.trim() ?? '';
  return /^https?:\/\/[^/]+\//.test(template) ? template : '';
}

/** The tile server's origin, for the page's allowed image sources; none without tiles. */
export function mapTileOrigins(env: Record<string, string | undefined>): string[] {
  const template = mapTileTemplate(env);
  return template ? [new URL(template.replace(/[{}]/g, '')).origin] : [];
}
