/**
 * The settings of an exam and of an exam type, with their defaults. Defaults apply per section:
 * a section the stored record lacks takes its default whole; a stored section is used as it is,
 * so a field missing from it shows empty rather than silently taking a value nobody chose.
 */
export type DurationMode = 'PER_STUDENT' | 'FIXED';
export type ReleaseMode = 'IMMEDIATE' | 'AFTER_SUBMISSION' | 'SCHEDULED';
/** An access-list entry: an id, or the record the server expanded it to. */
export type AccessEntry = string | { id: string; name?: string; firstName?: string; lastName?: string };

export interface ExamSettings {
  timing: {
    durationMode: DurationMode;
    lateEntryGracePeriod: number;
    minBriefingWaitSecs: number;
    lateEntryAllowed: boolean;
    autoSubmitOnEnd: boolean;
  };
  access: {
    allowedClasses: AccessEntry[];
    allowedStudents: AccessEntry[];
    excludedStudents: AccessEntry[];
    maxAttempts: number;
    requireApproval: boolean;
    restrictIfFeesOwed: boolean;
  };
  behavior: {
    shuffleQuestions: boolean;
    shuffleOptions: boolean;
    showOneQuestionAtATime: boolean;
    allowBackNavigation: boolean;
    randomizePerStudent: boolean;
  };
  grading: {
    passMark: number;
    releaseMode: ReleaseMode;
    resultReleaseDate: string | null;
    showScore: boolean;
    showCorrectAnswers: boolean;
    showStudentAnswers: boolean;
  };
  security: {
    maxViolations: number;
    preventTabSwitch: boolean;
    preventCopyPaste: boolean;
    fullscreenMode: boolean;
    trackFocusLoss: boolean;
    autoSubmitOnViolation: boolean;
  };
  monitoring: {
    allowPause: boolean;
    allowResume: boolean;
    allowForceSubmit: boolean;
    allowTimeExtension: boolean;
  };
}

export interface ExamTypeSettings {
  navigation: { allowBackNavigation: boolean; showOneQuestionAtATime: boolean };
  randomization: {
    shuffleSubjects: boolean;
    shuffleSections: boolean;
    shuffleQuestions: boolean;
    shuffleOptions: boolean;
  };
  submission: { autoSubmitOnTimeUp: boolean };
}

export const DEFAULT_EXAM_SETTINGS: Readonly<ExamSettings> = Object.freeze({
  timing: {
    durationMode: 'PER_STUDENT',
    lateEntryGracePeriod: 10,
    minBriefingWaitSecs: 60,
    lateEntryAllowed: true,
    autoSubmitOnEnd: true,
  },
  access: {
    allowedClasses: [],
    allowedStudents: [],
    excludedStudents: [],
    maxAttempts: 1,
    requireApproval: false,
    restrictIfFeesOwed: true,
  },
  behavior: {
    shuffleQuestions: true,
    shuffleOptions: true,
    showOneQuestionAtATime: true,
    allowBackNavigation: true,
    randomizePerStudent: true,
  },
  grading: {
    passMark: 50,
    releaseMode: 'AFTER_SUBMISSION',
    resultReleaseDate: null,
    showScore: true,
    showCorrectAnswers: false,
    showStudentAnswers: true,
  },
  security: {
    maxViolations: 3,
    preventTabSwitch: true,
    preventCopyPaste: true,
    fullscreenMode: true,
    trackFocusLoss: true,
    autoSubmitOnViolation: true,
  },
  monitoring: { allowPause: false, allowResume: true, allowForceSubmit: true, allowTimeExtension: true },
} satisfies ExamSettings);

export const DEFAULT_EXAM_TYPE_SETTINGS: Readonly<ExamTypeSettings> = Object.freeze({
  navigation: { allowBackNavigation: true, showOneQuestionAtATime: true },
  randomization: { shuffleSubjects: true, shuffleSections: true, shuffleQuestions: true, shuffleOptions: true },
  submission: { autoSubmitOnTimeUp: true },
} satisfies ExamTypeSettings);

function parsed(stored: unknown): Record<string, unknown> {
  if (typeof stored === 'string') {
    try {
      return parsed(JSON.parse(stored));
    } catch {
      return {};
    }
  }
  return stored && typeof stored === 'object' && !Array.isArray(stored) ? (stored as Record<string, unknown>) : {};
}

/**
 * The stored settings with each missing (or unreadable) section taken from the defaults; a
 * stored section is kept as it is. Text is read as JSON; anything unreadable counts as absent.
 */
export function withSectionDefaults<T extends object>(stored: unknown, defaults: Readonly<T>): T {
  const record = parsed(stored);
  const out: Record<string, unknown> = {};
  for (const [section, fallback] of Object.entries(defaults)) {
    const value = record[section];
    out[section] =
      value && typeof value === 'object' && !Array.isArray(value)
        ? { ...(value as object) }
        : structuredClone(fallback as object);
  }
  return out as T;
}

export const readExamSettings = (stored: unknown): ExamSettings =>
  withSectionDefaults<ExamSettings>(stored, DEFAULT_EXAM_SETTINGS);

export const readExamTypeSettings = (stored: unknown): ExamTypeSettings =>
  withSectionDefaults<ExamTypeSettings>(stored, DEFAULT_EXAM_TYPE_SETTINGS);

export const MAX_BRIEFING_WAIT_SECS = 1800;

/** A typed briefing wait: clamped to 0..1800 seconds, a non-number (or a cleared field) 0. */
export function briefingWaitFrom(typed: string): number {
  const value = typed.trim() === '' ? NaN : Number(typed);
  if (!Number.isFinite(value)) return 0;
  return Math.min(MAX_BRIEFING_WAIT_SECS, Math.max(0, Math.round(value)));
}

/** A typed whole number kept at or above `min` (and at or below `max`); null when it is no number. */
export function boundedNumberFrom(typed: string, min: number, max = Infinity): number | null {
  const value = typed.trim() === '' ? NaN : Number(typed);
  if (!Number.isFinite(value)) return null;
  return Math.min(max, Math.max(min, value));
}
