/**
 * The import review's rules: edits and removals by week number, the weeks sent to the server, and
 * the screen's counted texts.
 */
import type { SchemeImportWeekInput } from '../api/schemeImport';
import type { ImportTopic, ImportWeek } from './schemeImportTables';

const plural = (count: number, one: string, many = `${one}s`) => `${count} ${count === 1 ? one : many}`;

/**
 * The weeks with topic `index` of every week numbered `weekNumber` changed: two review rows of one
 * week are one week to the server, so an edit applies to both.
 */
export function updateImportTopic(
  weeks: readonly ImportWeek[],
  weekNumber: number,
  index: number,
  changes: Partial<Pick<ImportTopic, 'title' | 'objective'>>,
): ImportWeek[] {
  return weeks.map((week) =>
    week.weekNumber === weekNumber && week.topics[index]
      ? { ...week, topics: week.topics.map((t, i) => (i === index ? { ...t, ...changes } : t)) }
      : week,
  );
}

/** The weeks with topic `index` of every week numbered `weekNumber` left out. */
export function removeImportTopic(weeks: readonly ImportWeek[], weekNumber: number, index: number): ImportWeek[] {
  return weeks.map((week) =>
    week.weekNumber === weekNumber ? { ...week, topics: week.topics.filter((_, i) => i !== index) } : week,
  );
}

/** What the server receives: the weeks that still have topics, objectives trimmed and left out when empty. */
export function importWeeksInput(weeks: readonly ImportWeek[]): SchemeImportWeekInput[] {
  return weeks
    .filter((week) => week.topics.length > 0)
    .map((week) => ({
      weekNumber: week.weekNumber,
      topics: week.topics.map((t) => {
        const objective = t.objective?.trim();
        return objective ? { strand: t.strand, title: t.title, objective } : { strand: t.strand, title: t.title };
      }),
    }));
}

export const topicCount = (weeks: readonly ImportWeek[]) => weeks.reduce((sum, w) => sum + w.topics.length, 0);

export const reviewSummary = (fileName: string, weeks: readonly ImportWeek[]) =>
  `${fileName} — ${plural(topicCount(weeks), 'topic')} across ${plural(weeks.length, 'week')}`;

export const importButtonLabel = (topics: number) => `Import ${plural(topics, 'Topic')}`;

export const importedMessage = (weeks: number) =>
  weeks > 0
    ? `Imported ${plural(weeks, 'week')}.`
    : 'Nothing was applied — the scheme may already have content, or every row was excluded as non-teaching.';

export const templateMessage = (weeks: number) =>
  weeks > 0
    ? `Filled ${plural(weeks, 'week')} from the national curriculum — no upload needed.`
    : 'No matching national curriculum found for this subject/class/term — upload a document instead.';

export const PDF_REVIEW_NOTICE =
  "A PDF's table is rebuilt from where its text sits on the page. Check each week below against the document and correct or remove anything that is wrong.";
