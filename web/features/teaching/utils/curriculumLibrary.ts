/** The rules of the administrator's curriculum library: its CSV rows, labels and messages. */

/** A curriculum topic as the library reads it in full. */
export interface CurriculumTopic {
  id: string;
  title: string;
  objective?: string | null;
  status: string;
  source?: string | null;
  classGrade: number;
  classGradeName?: string | null;
  usageCount?: number | null;
  approvedBy?: unknown;
  approvedAt?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  school?: { id: string; name?: string | null } | null;
  subject?: { id: string; name?: string | null } | null;
  contributedBy?: { id: string; firstName?: string | null; lastName?: string | null } | null;
}

/** What the list is narrowed by; a filter not chosen is absent. */
export interface CurriculumFilters {
  status?: string;
  subject?: string;
  classGrade?: number;
  search?: string;
}

/** One row of a CSV import. */
export interface TopicRow {
  title: string;
  objective?: string;
}

/** A subject or class the screen offers. */
export interface SubjectChoice {
  id: string;
  name: string;
}
export interface ClassGradeChoice {
  classGrade: number;
  name: string;
}

/**
 * The rows of CSV text: one per non-blank line, split at the first comma into title and objective.
 * A first line beginning with the word "title" is a header and skipped; quotes mean nothing, so a
 * comma always ends the title; rows without a title are dropped.
 */
export function parseTopicCsv(text: string): TopicRow[] {
  const lines = text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter(Boolean);
  if (lines.length > 0 && /^title\b/i.test(lines[0])) lines.shift();
  const rows: TopicRow[] = [];
  for (const line of lines) {
    const comma = line.indexOf(',');
    const title = (comma < 0 ? line : line.slice(0, comma)).trim();
    const objective = comma < 0 ? '' : line.slice(comma + 1).trim();
    if (!title) continue;
    rows.push(objective ? { title, objective } : { title });
  }
  return rows;
}

const STATUS_LABELS: Record<string, string> = {
  PENDING_REVIEW: 'Pending',
  APPROVED: 'Approved',
  REJECTED: 'Rejected',
};

export const topicStatusLabel = (status: string) => STATUS_LABELS[status] ?? status;

/** The line under a topic's title: subject, class, contributor and uses, joined by middle dots. */
export function topicDetails(topic: CurriculumTopic): string {
  const who = topic.contributedBy;
  const uses = topic.usageCount ?? 0;
  return [
    topic.subject?.name ?? '',
    topic.classGradeName || `Grade ${topic.classGrade}`,
    who ? `By ${[who.firstName, who.lastName].filter(Boolean).join(' ')}` : '',
    uses > 0 ? `${uses} ${uses === 1 ? 'use' : 'uses'}` : '',
  ]
    .filter(Boolean)
    .join(' · ');
}

/** What the national import bar says after a run. */
export function nationalImportMessage(count: number, subjectName: string, className: string): string {
  return count > 0
    ? `${count} topics from the national curriculum are now in your library for ${subjectName} — ${className}.`
    : `No national curriculum found for ${subjectName} — ${className}. Use Bulk Import (CSV) instead.`;
}

/** "3 valid rows ready to import." */
export const validRowsText = (count: number) => `${count} valid ${count === 1 ? 'row' : 'rows'} ready to import.`;

/** The filters with one change merged in; an emptied choice or box removes that filter. */
export function mergeFilters(filters: CurriculumFilters, change: CurriculumFilters): CurriculumFilters {
  const next: CurriculumFilters = { ...filters, ...change };
  for (const key of Object.keys(change) as Array<keyof CurriculumFilters>) {
    const value = next[key];
    if (value === undefined || value === '' || (typeof value === 'number' && Number.isNaN(value))) delete next[key];
  }
  return next;
}
