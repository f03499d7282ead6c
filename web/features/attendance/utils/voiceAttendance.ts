/**
 * Turning a spoken register into statuses. The teacher says something like "everyone present except
 * John who is absent" or "Mary absent, Peter late"; the transcript becomes one intent per student the
 * words name, and every name that fits nobody, or fits more than one student, is reported instead of
 * guessed.
 */

export type AttendanceStatus = 'PRESENT' | 'LATE' | 'ABSENT' | 'EXCUSED';

export interface VoiceStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

export interface VoiceIntent {
  studentId: string;
  status: AttendanceStatus;
  name: string;
}

export interface UnmatchedName {
  fragment: string;
  reason: 'not-found' | 'ambiguous';
  candidates?: VoiceStudent[];
}

export interface VoiceResult {
  intents: VoiceIntent[];
  unmatched: UnmatchedName[];
}

/** The words a teacher may say for each status. */
export const VOICE_STATUS_WORDS: Readonly<Record<string, AttendanceStatus>> = {
  present: 'PRESENT',
  here: 'PRESENT',
  in: 'PRESENT',
  late: 'LATE',
  absent: 'ABSENT',
  away: 'ABSENT',
  out: 'ABSENT',
  excused: 'EXCUSED',
};

// Longest first, so a longer word is never read as a shorter one it contains.
const STATUS_ALTERNATIVES = Object.keys(VOICE_STATUS_WORDS)
  .sort((a, b) => b.length - a.length)
  .join('|');
const STATUS_WORD = new RegExp(`\\b(${STATUS_ALTERNATIVES})\\b`);
const EXCEPTION_STATUS = new RegExp(`(?:\\b(?:who is|who are|who's|who)\\s+)?\\b(${STATUS_ALTERNATIVES})\\b`);
const WHOLE_CLASS =
  /\b(everyone|everybody|all|the class)\s+(?:is |are )?\b(present|absent|late|excused)\b(?:\s+except\s+(.*))?/;
const CLAUSE_BREAK = /,|(?<=\b(?:present|absent|late|excused))\s+and\s+/;
const LINKING_VERBS = /\b(?:is|are|was|were)\b/g;

const clean = (text: string | null | undefined) => (text ?? '').trim().toLowerCase();
const fullName = (s: VoiceStudent) => `${s.firstName ?? ''} ${s.lastName ?? ''}`.trim().toLowerCase();
const displayName = (s: VoiceStudent) => `${s.firstName ?? ''} ${s.lastName ?? ''}`.trim();

/** The student a spoken name stands for, the students it could stand for, or null. */
export function matchStudentByName(
  fragment: string,
  students: readonly VoiceStudent[],
): { student: VoiceStudent } | { candidates: VoiceStudent[] } | null {
  const said = clean(fragment);
  if (!said) return null;
  const exact = students.filter((s) => fullName(s) === said);
  if (exact.length === 1) return { student: exact[0] };
  const beginning = students.filter((s) => fullName(s).startsWith(said));
  if (beginning.length === 1) return { student: beginning[0] };
  for (const part of [(s: VoiceStudent) => s.firstName, (s: VoiceStudent) => s.lastName]) {
    const same = students.filter((s) => clean(part(s)) === said);
    if (same.length === 1) return { student: same[0] };
    if (same.length > 1) return { candidates: same };
  }
  if (beginning.length > 1) return { candidates: beginning };
  return null;
}

/** The names of a list such as "ada obi, musa and john". */
export function splitNames(text: string): string[] {
  return text
    .split(/,|\band\b/)
    .map((part) => part.trim())
    .filter(Boolean);
}

function normalise(transcript: string): string {
  return transcript.toLowerCase().replace(/[.!?]/g, ' ').replace(/\s+/g, ' ').trim();
}

/** The intents and unmatched names of a transcript, against the class's students in class order. */
export function parseVoiceAttendance(transcript: string | null | undefined, students: readonly VoiceStudent[]) {
  const intents: VoiceIntent[] = [];
  const unmatched: UnmatchedName[] = [];
  // The last mention of a student wins and takes the later place.
  const record = (student: VoiceStudent, status: AttendanceStatus) => {
    const earlier = intents.findIndex((intent) => intent.studentId === student.id);
    if (earlier >= 0) intents.splice(earlier, 1);
    intents.push({ studentId: student.id, status, name: displayName(student) });
  };
  const matchNames = (names: string, status: AttendanceStatus, found?: Set<string>) => {
    for (const fragment of splitNames(names)) {
      const match = matchStudentByName(fragment, students);
      if (!match) unmatched.push({ fragment, reason: 'not-found' });
      else if ('candidates' in match) unmatched.push({ fragment, reason: 'ambiguous', candidates: match.candidates });
      else {
        record(match.student, status);
        found?.add(match.student.id);
      }
    }
  };

  const text = normalise(transcript ?? '');
  if (!text) return { intents, unmatched } satisfies VoiceResult;

  const wholeClass = WHOLE_CLASS.exec(text);
  if (wholeClass) {
    const classStatus = VOICE_STATUS_WORDS[wholeClass[2]];
    const exceptions = new Set<string>();
    const tail = wholeClass[3];
    if (tail !== undefined) {
      const word = EXCEPTION_STATUS.exec(tail);
      const names = word ? tail.slice(0, word.index).trim() : tail;
      matchNames(names, word ? VOICE_STATUS_WORDS[word[1]] : classStatus, exceptions);
    }
    for (const student of students) if (!exceptions.has(student.id)) record(student, classStatus);
    return { intents, unmatched } satisfies VoiceResult;
  }

  const clauses = text
    .replace(/^mark\s+/, '')
    .split(CLAUSE_BREAK)
    .map((clause) => clause.trim())
    .filter(Boolean);
  for (const clause of clauses) {
    const word = STATUS_WORD.exec(clause);
    const names = word ? clause.slice(0, word.index).replace(LINKING_VERBS, ' ').trim() : '';
    if (!word || !names) unmatched.push({ fragment: clause, reason: 'not-found' });
    else matchNames(names, VOICE_STATUS_WORDS[word[1]]);
  }
  return { intents, unmatched } satisfies VoiceResult;
}

/** "Couldn't match: …" for the names a transcript left unmatched; empty when there are none. */
export function unmatchedText(unmatched: readonly UnmatchedName[]): string {
  if (unmatched.length === 0) return '';
  const items = unmatched.map(
    (item) => `"${item.fragment}"${item.reason === 'ambiguous' ? ' (ambiguous — say full name)' : ''}`,
  );
  return `Couldn't match: ${items.join(', ')}`;
}

/** "N student(s)" with the plural unless N is 1. */
export function studentCount(n: number): string {
  return `${n} student${n === 1 ? '' : 's'}`;
}
