/** The small rules of the website editors: list moves, core values, photos to take, colours, the address field. */
import { WEBSITE_LIST_LIMITS, WEBSITE_TEXT_LIMITS, isWebsiteColour } from '@qen/contract';

/** The list with the item at `from` taken out and put back at `to`; the list itself when either is outside it. */
export function moveItem<T>(list: readonly T[], from: number, to: number): T[] {
  if (from < 0 || to < 0 || from >= list.length || to >= list.length) return [...list];
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item);
  return next;
}

/**
 * The core values after adding a typed one: trimmed, and nothing added when it is empty, already
 * in the list (the exact text) or the list is full.
 */
export function addCoreValue(values: readonly string[], typed: string): string[] {
  const value = typed.trim().slice(0, WEBSITE_TEXT_LIMITS.coreValue);
  if (!value || values.includes(value) || values.length >= WEBSITE_LIST_LIMITS.coreValues) return [...values];
  return [...values, value];
}

/** Of the files chosen for an album, those there is room for. */
export function photosToUpload<T>(chosen: readonly T[], inAlbum: number): T[] {
  return chosen.slice(0, Math.max(0, WEBSITE_LIST_LIMITS.albumPhotos - inAlbum));
}

export const DEFAULT_MAIN_COLOUR = '#1f4e8c';
export const DEFAULT_ACCENT_COLOUR = '#e0a526';
/** The colour every new school's branding starts with, which says nothing about the school. */
const BRANDING_DEFAULT = '#0000ff';

/** The main colour shown when none is set: the school's branding colour unless it is missing, invalid or the untouched default. */
export function mainColourFallback(themeColor: unknown): string {
  return isWebsiteColour(themeColor) && themeColor.toLowerCase() !== BRANDING_DEFAULT
    ? themeColor
    : DEFAULT_MAIN_COLOUR;
}

/** Why a theme's colours cannot be saved, or null: each empty or a valid colour. */
export function colourProblem(...colours: readonly string[]): string | null {
  return colours.some((c) => c !== '' && !isWebsiteColour(c)) ? 'Colours must look like #1f4e8c.' : null;
}

/** The address field as typed: lower case, and only a-z, 0-9 and "-" kept. */
export const typedSubdomain = (text: string): string => text.toLowerCase().replace(/[^a-z0-9-]/g, '');

export const hasBlankText = <T>(items: readonly T[], text: (item: T) => string): boolean =>
  items.some((item) => !text(item).trim());
