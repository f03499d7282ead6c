/** The words of the results panel: its status, its confirmation and the notes after an action. */

export interface ExamResultsStatus {
  examId: string;
  released: boolean;
  releasesOn: string | null;
  releaseMode: string | null;
  showScore: boolean | null;
  submitted: number;
}

const HELD_FORMAT = new Intl.DateTimeFormat(undefined, {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  hour: 'numeric',
  minute: '2-digit',
});

/** A hold's end as the panel shows it; the text as given when it cannot be read. */
export function heldUntilText(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : HELD_FORMAT.format(date);
}

export function resultsStatusLabel(status: Pick<ExamResultsStatus, 'released' | 'releasesOn' | 'releaseMode'>): string {
  if (status.released) return status.releaseMode === 'SCHEDULED' ? 'Released' : 'Shown when each student hands in';
  return status.releasesOn ? `Held until ${heldUntilText(status.releasesOn)}` : 'Held until you release them';
}

export function releaseConfirmText(submitted: number): string {
  if (submitted > 0) {
    return `Students who sat this exam (${submitted} paper${submitted === 1 ? '' : 's'} handed in so far) and their parents will be told, and can see their scores.`;
  }
  return 'Students will see their results as soon as they hand in.';
}

export function holdNote(until: string | null): string {
  return until ? `Held until ${heldUntilText(until)}.` : 'Results held until you release them.';
}

export function resultsExplanation(status: Pick<ExamResultsStatus, 'released' | 'showScore'>): string {
  const base = status.released
    ? 'Students and parents can see scores for this exam in the apps, and students can open My results in the CBT.'
    : "Students see that they've handed in, but no scores. Scores also stay out of the student and parent apps until release.";
  return status.showScore === false
    ? `${base} Scores are switched off in this exam's settings, so students won't see them even after release.`
    : base;
}

/** A local "YYYY-MM-DDTHH:mm" from the hold form as an ISO time; null for an empty or unreadable one. */
export function holdUntilValue(typed: string): string | null {
  if (!typed.trim()) return null;
  const date = new Date(typed);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}
