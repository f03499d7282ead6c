import type { SchoolLocation } from './attendanceSetupForm';

/** Where the map opens for a school without a location: the middle of Nigeria. */
export const DEFAULT_MAP_CENTER = { latitude: 9.082, longitude: 8.6753 } as const;

/** Above this accuracy (metres) a located position is called coarse. */
export const COARSE_ACCURACY_M = 300;

/**
 * The location after typing into one coordinate field: that coordinate (null when the field is
 * emptied), the other kept from the value, else from the default centre.
 */
export function editCoordinate(
  value: SchoolLocation | null,
  field: keyof SchoolLocation,
  text: string,
): SchoolLocation {
  const typed = text.trim() === '' || !Number.isFinite(Number(text)) ? null : Number(text);
  const base = value ?? { ...DEFAULT_MAP_CENTER };
  return { ...base, [field]: typed };
}

/** What a located position says about its accuracy, and whether it is coarse. */
export function accuracyNote(accuracyM: number): { text: string; coarse: boolean } {
  const coarse = accuracyM > COARSE_ACCURACY_M;
  const text = `Detected accurate to within ~${Math.round(accuracyM)}m.${
    coarse ? " That's coarse (common on desktops without GPS) — drag the pin or zoom in to fine-tune." : ''
  }`;
  return { text, coarse };
}
