import { EDUCATION_SYSTEM_PRESETS, type EducationSystem } from './educationSystem';

/** The academic year and the current term's index as the step collects them; empty until chosen. */
export interface SetupSessionEntry {
  year: number | '';
  currentTerm: number | '';
  school: string;
}

/** The current term's dates (ISO times) and name. */
export interface SetupTermEntry {
  start: string;
  end: string;
  name: string;
}

export const SKIP_TERM_LENGTH_MS = 7_776_000_000;

/** Whether the step has everything `sessionSetup` needs. */
export function isSetupComplete(
  system: Pick<EducationSystem, 'system'> | null,
  session: SetupSessionEntry,
  term: SetupTermEntry,
): boolean {
  return (
    !!system?.system &&
    typeof session.year === 'number' &&
    typeof session.currentTerm === 'number' &&
    !!term.start &&
    !!term.end &&
    !!term.name
  );
}

/** What "Save and Continue" says when the step is not complete. */
export function setupEntryError(session: SetupSessionEntry): string {
  return session.year !== '' && session.currentTerm !== ''
    ? 'Please set the beginning and ending of the current term'
    : 'Please set session year and current term';
}

/** The years the step offers: last year and this year. */
export function setupYears(now: Date): number[] {
  const year = now.getFullYear();
  return [year - 1, year];
}

/** "2026/2027 Session", or "Not set" without a year. */
export const setupSessionLabel = (year: number | '' | null | undefined) =>
  typeof year === 'number' ? `${year}/${year + 1} Session` : 'Not set';

/** The school record as the step sends it: no password, whatever the record holds. */
export function schoolWithoutPassword(school: Record<string, unknown>): Record<string, unknown> {
  const copy = { ...school };
  for (const key of Object.keys(copy)) if (/password/i.test(key)) delete copy[key];
  return copy;
}

/** The input of the skip button: the first preset, this year, its first term from today for 90 days. */
export function skipSetupInput(school: Record<string, unknown>, now: Date) {
  const system = EDUCATION_SYSTEM_PRESETS[0];
  const schoolId = String(school.id ?? '');
  return {
    id: schoolId,
    system,
    session: { year: now.getFullYear(), currentTerm: 0, school: schoolId },
    term: {
      name: system.terms[0],
      start: now.toISOString(),
      end: new Date(now.getTime() + SKIP_TERM_LENGTH_MS).toISOString(),
    },
    school: schoolWithoutPassword(school),
  };
}
