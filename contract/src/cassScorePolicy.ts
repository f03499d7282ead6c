/**
 * The school's rule for continuous-assessment (CASS) scores a student didn't get, and the one
 * function that turns a student's CASS grades in one subject into component scores and the subject
 * total. The page's entry sheet, exports and report card and the stand-in's report generation all
 * total with `computeCassTotal`, so a subject never has two totals. Plain functions only (no imports).
 */

/** How a component without a score counts: as zero, or left out with the total rescaled. */
export type CassScoreChoice = 'ZERO' | 'LEAVE_OUT';
/** Whether a report with scores not entered may be published after a warning, or only with a reason. */
export type PublishWhenMissing = 'WARN' | 'BLOCK';

export interface CassScorePolicy {
  /** A component with no grade at all. */
  missing: CassScoreChoice;
  /** A grade marked "ABSENT". */
  absent: CassScoreChoice;
  /** A grade marked "EXCUSED". */
  excused: CassScoreChoice;
  publishWhenMissing: PublishWhenMissing;
}

/** The two values each policy field may hold, in the order the settings offer them. */
export const CASS_SCORE_POLICY_VALUES: Readonly<{
  [K in keyof CassScorePolicy]: readonly [CassScorePolicy[K], CassScorePolicy[K]];
}> = Object.freeze({
  missing: ['ZERO', 'LEAVE_OUT'] as const,
  absent: ['ZERO', 'LEAVE_OUT'] as const,
  excused: ['ZERO', 'LEAVE_OUT'] as const,
  publishWhenMissing: ['WARN', 'BLOCK'] as const,
});

/** The four policy fields, in the order the settings show them. */
export const CASS_SCORE_POLICY_FIELDS = Object.freeze(
  Object.keys(CASS_SCORE_POLICY_VALUES) as Array<keyof CassScorePolicy>,
);

/** The school's rule until it chooses one; frozen, so every use works on a copy. */
export const DEFAULT_CASS_SCORE_POLICY: Readonly<CassScorePolicy> = Object.freeze({
  missing: 'ZERO',
  absent: 'ZERO',
  excused: 'LEAVE_OUT',
  publishWhenMissing: 'WARN',
});

/** Whether `value` is one of the two values the policy field allows (exact case). */
export function isCassScorePolicyValue(field: keyof CassScorePolicy, value: unknown): boolean {
  return (CASS_SCORE_POLICY_VALUES[field] as readonly unknown[]).includes(value);
}

/**
 * A complete policy from a stored one in any state (null, partial, malformed): each field is taken
 * only when it is exactly one of its two values, and keeps the default otherwise. Never throws.
 */
export function normalizeCassScorePolicy(stored: unknown): CassScorePolicy {
  const policy: CassScorePolicy = { ...DEFAULT_CASS_SCORE_POLICY };
  if (!stored || typeof stored !== 'object') return policy;
  const given = stored as Record<string, unknown>;
  for (const field of CASS_SCORE_POLICY_FIELDS) {
    const value = given[field];
    if (isCassScorePolicyValue(field, value)) (policy as unknown as Record<string, unknown>)[field] = value;
  }
  return policy;
}

/** A component of a term's CASS list (some answers carry `_id`). */
export interface CassComponentRef {
  id?: unknown;
  _id?: unknown;
  name?: unknown;
  percentage?: unknown;
}

/** One student's grade for one component of one subject. */
export interface CassGrade {
  /** The component: an object with `_id` or `id`, or the bare id. */
  cass?: unknown;
  /** The score as a percentage of the component, 0 to 100. */
  percentage?: unknown;
  /** "ABSENT", "EXCUSED", or anything else for a scored grade. */
  cassStatus?: unknown;
}

export type CassComponentStatus = 'SCORED' | 'ABSENT' | 'EXCUSED' | 'MISSING';

export interface CassComponentScore {
  id: string;
  name: string;
  weight: number;
  status: CassComponentStatus;
  /** The marks earned; null unless scored. */
  score: number | null;
}

export interface CassTotal {
  components: CassComponentScore[];
  /** The subject's CASS total in marks; undefined when nothing can be totalled. */
  total: number | undefined;
  /** True when some weight was left out and the total was scaled back up to the full weight. */
  rescaled: boolean;
  /** Names of the components with no grade, in component order. */
  missing: string[];
}

/** The id of a reference: its `_id`, else its `id`, else itself, as text; "" for none. */
function refId(ref: unknown): string {
  if (ref === null || ref === undefined) return '';
  if (typeof ref === 'object') {
    const r = ref as { _id?: unknown; id?: unknown };
    const id = r._id ?? r.id;
    return id === null || id === undefined ? '' : String(id);
  }
  return String(ref);
}

/** A number, or 0 for anything that isn't one. */
function numberOr0(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return value === null || value === undefined || value === '' || Number.isNaN(n) ? 0 : n;
}

/** Halves upward, also for the tiny binary errors a decimal product carries (1.005 × 100). */
const roundHalfUp = (value: number) => Math.round(value + Number.EPSILON * Math.max(1, Math.abs(value)));

const cassOf = (grade: CassGrade): CassComponentRef =>
  grade.cass && typeof grade.cass === 'object' ? (grade.cass as CassComponentRef) : {};

const textOr = (value: unknown, fallback: string) =>
  value === null || value === undefined || value === '' ? fallback : String(value);

/**
 * A student's CASS result in one subject: each component's status and score under the school's
 * policy, and the total (rescaled to the full weight when components were left out). The first
 * grade given for a component counts; grades for components outside the term's list are totalled
 * after it. With `roundEach` every score and the total are whole numbers (halves upward), else the
 * total has two decimals. Pure and never throws.
 */
export function computeCassTotal(
  grades: readonly CassGrade[] | null | undefined,
  components: readonly CassComponentRef[] | null | undefined,
  storedPolicy?: unknown,
  options: { roundEach?: boolean } = {},
): CassTotal {
  const policy = normalizeCassScorePolicy(storedPolicy);
  const roundEach = options.roundEach === true;

  const byComponent = new Map<string, CassGrade>();
  for (const grade of grades ?? []) {
    const id = refId(grade?.cass);
    if (id && !byComponent.has(id)) byComponent.set(id, grade);
  }

  const list: Array<{ id: string; name: unknown; weight: number }> = (components ?? []).map((c) => ({
    id: refId(c),
    name: c?.name,
    weight: numberOr0(c?.percentage),
  }));
  const listed = new Set(list.map((c) => c.id));
  for (const [id, grade] of byComponent) {
    if (listed.has(id)) continue;
    const cass = cassOf(grade);
    list.push({ id, name: cass.name, weight: numberOr0(cass.percentage) });
  }

  let scored = 0;
  let counted = 0;
  let full = 0;
  const out: CassComponentScore[] = [];
  const missing: string[] = [];
  for (const component of list) {
    const grade = byComponent.get(component.id);
    const weight = component.weight > 0 ? component.weight : grade ? numberOr0(cassOf(grade).percentage) : 0;
    const status: CassComponentStatus = !grade
      ? 'MISSING'
      : grade.cassStatus === 'ABSENT' || grade.cassStatus === 'EXCUSED'
        ? (grade.cassStatus as CassComponentStatus)
        : 'SCORED';
    const name = textOr(component.name, '');
    full += weight;
    let score: number | null = null;
    if (status === 'SCORED') {
      const percentage =
        typeof grade!.percentage === 'number' && !Number.isNaN(grade!.percentage) ? grade!.percentage : 0;
      score = (percentage / 100) * weight;
      if (roundEach) score = roundHalfUp(score);
      scored += score;
      counted += weight;
    } else {
      const rule = status === 'MISSING' ? policy.missing : status === 'ABSENT' ? policy.absent : policy.excused;
      if (rule === 'ZERO') counted += weight;
      if (status === 'MISSING') missing.push(name || 'A score');
    }
    out.push({ id: component.id, name, weight, status, score });
  }

  if (byComponent.size === 0 || counted <= 0) return { components: out, total: undefined, rescaled: false, missing };
  const rescaled = counted < full;
  const raw = rescaled ? (scored * full) / counted : scored;
  const total = roundEach ? roundHalfUp(raw) : roundHalfUp(raw * 100) / 100;
  return { components: out, total, rescaled, missing };
}
