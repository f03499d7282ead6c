/** The rules of the administrator's curriculum library: its CSV rows, labels and messages. */
import { readCsv } from '@/core/ui/csv/csv';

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
 * The rows of CSV text: one per record, the first cell the title and the rest the objective. A
 * quoted cell is read as spreadsheets write it, so a title with a comma stays whole; unquoted, the
 * text after the first comma is the objective, commas and all. A first record beginning with the
 * word "title" is a header and skipped; blank lines and records without a title are dropped.
 */
export function parseTopicCsv(text: string): TopicRow[] {
  const records = readCsv(text);
  if (records.length > 0 && /^title\b/i.test(records[0][0]?.trim() ?? '')) records.shift();
  const rows: TopicRow[] = [];
  for (const [first = '', ...rest] of records) {
    const title = first.trim();
    const objective = rest.join(',').trim();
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
