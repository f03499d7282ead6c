/**
 * The five sections of the administrator's Analytics page that only the server can count: the gate
 * and its absence texts (`gateSection.ts`), students' own learning (`learningSection.ts`), house
 * points and interhouse sports (`houseSections.ts`), and families (`familySection.ts`). Each reads
 * the school's records within the filter's days and writes nothing.
 */
import type { Section, Place } from './sectionParts.js';
import { gateSection } from './gateSection.js';
import { learningSection } from './learningSection.js';
import { pointsSection, sportsSection } from './houseSections.js';
import { familySection } from './familySection.js';

export const ONLINE_SECTION_KEYS = ['gate', 'learning', 'points', 'sports', 'family'] as const;

const BUILDERS: Record<(typeof ONLINE_SECTION_KEYS)[number], (place: Place) => Section> = {
  gate: gateSection,
  learning: learningSection,
  points: pointsSection,
  sports: sportsSection,
  family: familySection,
};

/** The online sections in page order, without the keys the page counts itself. */
export function onlineSections(place: Place, exclude: readonly string[]): Section[] {
  return ONLINE_SECTION_KEYS.filter((key) => !exclude.includes(key)).map((key) => BUILDERS[key](place));
}
