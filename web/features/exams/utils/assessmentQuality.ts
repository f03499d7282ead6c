/**
 * The client side of the server's paper and results checks: how a finding is shown, how the
 * measures read, and the override that repeats a refused change with the administrator's reason.
 */
import type { KitTone } from '@/core/ui/compact/kit';
import type { FindingSeverity } from '../api/questionBankOperations';

export type { AssessmentFinding, FindingSeverity } from '../api/questionBankOperations';

export const FINDING_SEVERITY_DISPLAY: Readonly<Record<FindingSeverity, { tone: KitTone; label: string }>> = {
  BLOCKING: { tone: 'bad', label: 'Needs a reason' },
  WARNING: { tone: 'warn', label: 'Check' },
  ADVICE: { tone: 'muted', label: 'Advice' },
};

/** The badge of a severity; one the table lacks shows as itself, muted. */
export function severityDisplay(severity: string | null | undefined): { tone: KitTone; label: string } {
  if (severity && Object.prototype.hasOwnProperty.call(FINDING_SEVERITY_DISPLAY, severity)) {
    return FINDING_SEVERITY_DISPLAY[severity as FindingSeverity];
  }
  return { tone: 'muted', label: String(severity ?? '') };
}

const measure = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** The share of the marks students got, as a whole percentage: 0.456 → "46%"; "—" when unknown. */
export function formatFacility(value: unknown): string {
  const x = measure(value);
  return x === null ? '—' : `${Math.round(x * 100)}%`;
}

/** Item–rest correlation with two decimals: 0.3 → "0.30"; "—" when unknown. */
export function formatDiscrimination(value: unknown): string {
  const x = measure(value);
  return x === null ? '—' : x.toFixed(2);
}

/** The least length of the reason that lets a refused change go ahead. */
export const OVERRIDE_REASON_MIN = 5;
export const OVERRIDE_REASON_MAX = 1000;
export const overrideReasonReady = (reason: string) => reason.trim().length >= OVERRIDE_REASON_MIN;

interface ErrorEntry {
  message?: string;
  extensions?: { reason?: unknown; findings?: unknown } | null;
}

/** The server's error entries of an answer or a thrown client error. */
function errorEntries(outcome: unknown): ErrorEntry[] {
  if (!outcome || typeof outcome !== 'object') return [];
  const o = outcome as { errors?: unknown; graphQLErrors?: unknown };
  const lists = [o.errors, o.graphQLErrors].filter(Array.isArray) as ErrorEntry[][];
  return lists.flat().filter((e) => e && typeof e === 'object');
}

/**
 * The finding titles of a refusal for assessment checks, or null when the outcome is no such
 * refusal. A refusal that names no findings is not one the dialog can explain: it passes on as
 * the server's error.
 */
export function refusalFindings(outcome: unknown): string[] | null {
  for (const entry of errorEntries(outcome)) {
    const ext = entry.extensions;
    if (ext?.reason !== 'ASSESSMENT_CHECKS' || !Array.isArray(ext.findings)) continue;
    const titles = ext.findings.filter((t): t is string => typeof t === 'string' && t.trim() !== '');
    if (titles.length > 0) return titles;
  }
  return null;
}

/** One call of a change that may be refused; the reason is null on the first try. */
export type OverridableCall<T> = (overrideReason: string | null) => Promise<T>;

/** Asks the administrator for a reason; null when they cancel. */
export type AskOverride = (findings: string[], batchSize: number) => Promise<string | null>;

interface Settled<T> {
  value?: T;
  thrown?: unknown;
  failed: boolean;
}

async function settle<T>(call: () => Promise<T>): Promise<Settled<T>> {
  try {
    return { value: await call(), failed: false };
  } catch (thrown) {
    return { thrown, failed: true };
  }
}

const outcomeOf = <T>(s: Settled<T>) => (s.failed ? s.thrown : s.value);
const passOn = <T>(s: Settled<T>): T => {
  if (s.failed) throw s.thrown;
  return s.value as T;
};

/** Runs the call; on a refusal, asks once for a reason and runs it again with it. */
export async function runWithOverride<T>(ask: AskOverride, call: OverridableCall<T>): Promise<T> {
  const first = await settle(() => call(null));
  const findings = refusalFindings(outcomeOf(first));
  if (!findings) return passOn(first);
  const reason = await ask(findings, 1);
  if (reason === null) return passOn(first);
  return call(reason);
}

/**
 * A wrapper for the items of one batch of `count`: the first refusal asks, every refused item
 * waits for that one answer and is sent again with it, or fails with its refusal on cancel.
 */
export function sharedOverrideFor(ask: AskOverride, count: number): <T>(call: OverridableCall<T>) => Promise<T> {
  let answer: Promise<string | null> | null = null;
  return async <T>(call: OverridableCall<T>) => {
    const first = await settle(() => call(null));
    const findings = refusalFindings(outcomeOf(first));
    if (!findings) return passOn(first);
    answer ??= ask(findings, count);
    const reason = await answer;
    if (reason === null) return passOn(first);
    return call(reason);
  };
}
