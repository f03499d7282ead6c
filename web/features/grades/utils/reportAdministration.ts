/**
 * Rules of the administrator's mid-term and terminal report lists: the class choices, the counts,
 * the subject lines of a card, the question before publishing reports with scores not entered, and
 * the tally of publishing a batch.
 */
import { titleCase } from '@/core/format/textCase';
import { resolveTermFilter, type SessionTermChoice } from '@/features/structure';
import { describeNotEntered, type NotEnteredItem } from './terminalReport';

type Rec = Record<string, unknown>;
const rec = (value: unknown): Rec => (value && typeof value === 'object' ? (value as Rec) : {});
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export interface ClassSectionChoice {
  value: string;
  label: string;
}

/** The sections of active classes, "<class> Section <section>", the section's id as the value. */
export function activeClassSectionOptions(sections: readonly Rec[]): ClassSectionChoice[] {
  return sections
    .filter((s) => text(rec(s.class).status || s.classStatus || 'ACTIVE').toUpperCase() === 'ACTIVE')
    .map((s) => ({ value: text(s.id), label: `${text(rec(s.class).name)} Section ${text(s.section)}` }));
}

/** The local list's filter: the term (or the session's terms, none for a session without any) and the class. */
export function reportListFilters(
  choice: SessionTermChoice,
  classSectionId: string,
  termIdsOf: (sessionId: string) => string[],
) {
  return { termId: resolveTermFilter(choice, termIdsOf), classId: classSectionId || undefined };
}

/** The chip of a report status: its tone and the status in title case. */
export function statusChipOf(status: unknown): { tone: 'muted' | 'teal' | 'warn' | 'ok'; label: string } {
  const value = text(status);
  const tone =
    value === 'SUBMITTED' ? 'teal' : value === 'REVIEWED' ? 'warn' : value === 'ACKNOWLEDGED' ? 'ok' : 'muted';
  return { tone, label: titleCase(value.replace(/_/g, ' ').toLowerCase()) };
}

export interface MidTermCounts {
  total: number;
  notSubmitted: number;
  submitted: number;
  reviewed: number;
  acknowledged: number;
}

/** The counts over a loaded list; drafts count as not yet submitted, as generated reports do. */
export function midTermCounts(reports: readonly Rec[]): MidTermCounts {
  const of = (...statuses: string[]) => reports.filter((r) => statuses.includes(text(r.status))).length;
  return {
    total: reports.length,
    notSubmitted: of('AUTO_GENERATED', 'DRAFT'),
    submitted: of('SUBMITTED'),
    reviewed: of('REVIEWED'),
    acknowledged: of('ACKNOWLEDGED'),
  };
}

const percent = (value: unknown) => {
  const n = typeof value === 'number' ? value : Number.NaN;
  return Number.isFinite(n) ? `${n}%` : '—';
};
const caps = (value: unknown) => titleCase(text(value).replace(/_/g, ' ').toLowerCase());

/** The subject's figures line: "<average>% · <performance> · <trend>" (no trend while data is short). */
export function subjectFigures(subject: Rec): string {
  const parts = [percent(subject.cumulativeAverage)];
  if (text(subject.performance)) parts.push(caps(subject.performance));
  if (text(subject.trend) && subject.trend !== 'INSUFFICIENT_DATA') parts.push(caps(subject.trend));
  return parts.join(' · ');
}

/** Whether a subject's trend lacks the weekly reports to say anything. */
export const trendNeedsData = (subject: Rec) => subject.trend === 'INSUFFICIENT_DATA';

/** "vs. last term (<previous>%): +3.5 points", or null without a comparison. */
export function previousTermLine(subject: Rec): { text: string; direction: string } | null {
  const previous = rec(subject.comparedToPreviousTerm);
  const direction = text(previous.direction);
  if (!direction || direction === 'NO_PRIOR_DATA') return null;
  const diff = typeof previous.difference === 'number' ? previous.difference : 0;
  const sign = diff > 0 ? '+' : '';
  return { text: `vs. last term (${percent(previous.previousAverage)}): ${sign}${diff} points`, direction };
}

/** "Class average <average>% · Rank <rank>/<size>", or null without a class average. */
export function classAverageLine(subject: Rec): string | null {
  const comparison = rec(subject.classComparison);
  if (comparison.classAverage === null || comparison.classAverage === undefined) return null;
  const rank = comparison.rank ? ` · Rank ${text(comparison.rank)}/${text(comparison.classSize)}` : '';
  return `Class average ${percent(comparison.classAverage)}${rank}`;
}

/** "Attendance: <present> of <total> days present (<rate>%)" of a terminal report; null without attendance. */
export function terminalAttendanceLine(attendance: unknown): string | null {
  const a = rec(attendance);
  if (Object.keys(a).length === 0) return null;
  const total = a.totalDays ? ` of ${text(a.totalDays)}` : '';
  const rate = a.attendance !== null && a.attendance !== undefined ? ` (${text(a.attendance)}%)` : '';
  return `Attendance: ${text(a.daysPresent ?? 0) || '0'}${total} days present${rate}`;
}

export type PublishRule = 'WARN' | 'BLOCK';

/**
 * Asks before publishing reports that have scores not entered; true to go on. Under BLOCK the
 * server decides, so nothing is asked.
 */
export async function confirmMissingScores(
  reports: readonly { id: string }[],
  notEntered: ReadonlyMap<string, readonly NotEnteredItem[]>,
  rule: PublishRule,
  ask: (message: string) => Promise<boolean>,
): Promise<boolean> {
  if (rule === 'BLOCK') return true;
  const missing = reports.filter((r) => (notEntered.get(r.id) ?? []).length > 0);
  if (missing.length === 0) return true;
  if (missing.length === 1) {
    return ask(
      `This report has scores not entered: ${describeNotEntered(notEntered.get(missing[0].id))}. They count as the school's rules say. Publish it anyway?`,
    );
  }
  return ask(
    `${missing.length} of these reports have scores not entered. They count as the school's rules say. Publish anyway?`,
  );
}

const reportWord = (n: number) => (n === 1 ? 'report' : 'reports');

/** The question before publishing every submitted report of the list. */
export const publishAllQuestion = (n: number) =>
  `Publish ${n} submitted ${reportWord(n)}? Students and parents will be able to see them.`;

/**
 * Publishes the reports one after another in list order; a failure does not stop the others.
 * Answers the notice: "<n> reports published", with ", <m> not published" as an error when any failed.
 */
export async function publishInTurn(
  reports: readonly { id: string }[],
  publish: (id: string) => Promise<unknown>,
): Promise<{ published: number; failed: number; kind: 'success' | 'error'; message: string }> {
  let published = 0;
  let failed = 0;
  for (const report of reports) {
    try {
      await publish(report.id);
      published += 1;
    } catch {
      failed += 1;
    }
  }
  const message = `${published} ${reportWord(published)} published${failed ? `, ${failed} not published` : ''}`;
  return { published, failed, kind: failed ? 'error' : 'success', message };
}

/** The distinct class-and-term pairs of the loaded reports, in order of first appearance. */
export function classTermPairs(
  reports: readonly Rec[],
): Array<{ key: string; classSectionId: string; termId: string; label: string; termName: string; classLabel: string }> {
  const seen = new Map<
    string,
    { key: string; classSectionId: string; termId: string; label: string; termName: string; classLabel: string }
  >();
  for (const report of reports) {
    const klass = rec(report.class);
    const term = rec(report.term);
    const classSectionId = text(report.classId || klass.id);
    const termId = text(report.termId || term.id);
    if (!classSectionId || !termId) continue;
    const key = `${classSectionId}|${termId}`;
    if (seen.has(key)) continue;
    const classLabel = `${text(rec(klass.class).name)}${klass.section ? ` ${text(klass.section)}` : ''}`;
    seen.set(key, {
      key,
      classSectionId,
      termId,
      classLabel,
      termName: text(term.name),
      label: `${classLabel} · ${text(term.name)}`,
    });
  }
  return [...seen.values()];
}
