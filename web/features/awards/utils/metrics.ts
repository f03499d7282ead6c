/**
 * What an award measures. The "Based on" text and the title of an award name a metric by keyword,
 * so an award typed freely ("Most Punctual Student", "Best in Mathematics") still ranks by
 * something the local records can count.
 */

export type MetricKey = 'punctuality' | 'attendance' | 'subject_average' | 'overall_average' | 'behavior';

/** Roles an award may rank: students, or staff from the staff attendance register. */
export type RankedRole = 'STUDENT' | 'TEACHER' | 'NON_TEACHING_STAFF' | 'ALL_STAFF';

export interface AwardMetric {
  key: MetricKey;
  label: string;
  detailLabel: string;
  unit: '%' | 'pts';
  keywords: readonly string[];
  roles: readonly RankedRole[];
  needsSubject: boolean;
}

const EVERYONE: readonly RankedRole[] = ['STUDENT', 'TEACHER', 'NON_TEACHING_STAFF', 'ALL_STAFF'];
const STUDENTS: readonly RankedRole[] = ['STUDENT'];

/** In this order: the first metric whose keyword an award names wins. */
export const AWARD_METRICS: readonly AwardMetric[] = [
  {
    key: 'punctuality',
    label: 'Punctuality',
    detailLabel: 'on-time rate',
    unit: '%',
    keywords: ['punctual', 'punctuality', 'on time', 'on-time', 'early bird'],
    roles: EVERYONE,
    needsSubject: false,
  },
  {
    key: 'attendance',
    label: 'Attendance',
    detailLabel: 'attendance rate',
    unit: '%',
    keywords: ['attendance', 'presence', 'present', 'regular', 'never absent'],
    roles: EVERYONE,
    needsSubject: false,
  },
  {
    key: 'subject_average',
    label: 'Subject Average',
    detailLabel: 'subject average',
    unit: '%',
    keywords: ['subject average', 'best in', 'subject'],
    roles: STUDENTS,
    needsSubject: true,
  },
  {
    key: 'overall_average',
    label: 'Overall Average',
    detailLabel: 'overall average',
    unit: '%',
    keywords: ['overall', 'academic', 'average', 'performer', 'gpa', 'excellence', 'scholar', 'valedictorian'],
    roles: STUDENTS,
    needsSubject: false,
  },
  {
    key: 'behavior',
    label: 'Behavior & Conduct',
    detailLabel: 'behavioral points',
    unit: 'pts',
    keywords: ['behavior', 'behaviour', 'conduct', 'discipline', 'disciplined', 'character', 'citizenship'],
    roles: STUDENTS,
    needsSubject: false,
  },
];

/** An award as the ranking reads it; a local row may still hold its lists as JSON text. */
export interface RankableAward {
  id?: string;
  title?: string | null;
  criteria?: unknown;
  applicableTo?: unknown;
}

export interface AwardCriteria {
  basedOn?: string | null;
  subject?: unknown;
  score?: unknown;
}

/** A value that may arrive as JSON text from a local row; text that is not JSON counts as missing. */
export function parsedJson(value: unknown): unknown {
  if (typeof value !== 'string') return value ?? null;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return null;
  }
}

/** The award's criteria as an object, or null. */
export function criteriaOf(award: RankableAward | null | undefined): AwardCriteria | null {
  const value = parsedJson(award?.criteria);
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as AwardCriteria) : null;
}

/** The role keys the award applies to, in its order. */
export function applicableRolesOf(award: RankableAward | null | undefined): string[] {
  const value = parsedJson(award?.applicableTo);
  return Array.isArray(value) ? value.filter((role): role is string => typeof role === 'string') : [];
}

/** The subject id the criteria name: an id, or an object with `id` or `_id`. */
export function subjectIdOf(award: RankableAward | null | undefined): string | null {
  const subject = criteriaOf(award)?.subject;
  if (typeof subject === 'string') return subject.trim() || null;
  if (subject && typeof subject === 'object') {
    const { id, _id } = subject as { id?: unknown; _id?: unknown };
    if (typeof id === 'string' && id) return id;
    if (typeof _id === 'string' && _id) return _id;
  }
  return null;
}

const mentions = (texts: readonly string[], metric: AwardMetric) =>
  metric.keywords.some((keyword) => texts.some((text) => text.includes(keyword)));

/** The metric an award is ranked by, or null when neither its "Based on" nor its title names one. */
export function metricForAward(award: RankableAward | null | undefined): AwardMetric | null {
  const basedOn = criteriaOf(award)?.basedOn;
  const texts = [basedOn, award?.title]
    .filter((text): text is string => typeof text === 'string' && text.length > 0)
    .map((text) => text.toLowerCase());
  if (texts.length === 0) return null;
  if (subjectIdOf(award)) {
    const subjectMetric = AWARD_METRICS.find((metric) => metric.needsSubject);
    if (subjectMetric && mentions(texts, subjectMetric)) return subjectMetric;
  }
  return AWARD_METRICS.find((metric) => !metric.needsSubject && mentions(texts, metric)) ?? null;
}

const RANKED_ROLES = new Set<string>(EVERYONE);

/** The role to rank: the one asked for, else the award's first role the metric supports; null when none fits. */
export function rankedRoleFor(
  award: RankableAward | null | undefined,
  metric: AwardMetric,
  requested?: string | null,
): RankedRole | null {
  const applicable = applicableRolesOf(award).filter((role) => RANKED_ROLES.has(role)) as RankedRole[];
  const role = requested ?? applicable.find((r) => metric.roles.includes(r)) ?? null;
  return role && metric.roles.includes(role as RankedRole) ? (role as RankedRole) : null;
}

/** The detail line of a ranked person: "92.5% attendance rate over 40 records", "80 pts, 1 incident". */
export function detailText(metric: AwardMetric, score: number, sample: number): string {
  if (metric.unit === 'pts') return `${score} pts, ${sample} ${sample === 1 ? 'incident' : 'incidents'}`;
  return `${score}% ${metric.detailLabel} over ${sample} ${sample === 1 ? 'record' : 'records'}`;
}
