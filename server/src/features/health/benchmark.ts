/**
 * Cross-school benchmarking: five monthly figures of a school beside the average of the other
 * opted-in schools of the same country and education system. Schools that use another server
 * report their figures to this one as `benchmarkPeers` records (the demo seeds five). The peer
 * average is withheld until the cohort, the asking school included, reaches the minimum size.
 */
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import type { MonthKey } from './healthFigures.js';
import { reportFor, writePreference, type ReportData } from './healthReports.js';

export const BENCHMARK_PEERS = 'benchmarkPeers';
/** The smallest cohort whose average is shown, so no single school's figures can be read back out. */
export const BENCHMARK_MIN_COHORT = 5;

export interface BenchmarkMetrics {
  attendanceRate: number | null;
  academicAverage: number | null;
  disciplinaryRatePer100Students: number | null;
  riskHighPercentage: number | null;
  staffOnTimeRate: number | null;
}

export const METRIC_KEYS: Array<keyof BenchmarkMetrics> = [
  'attendanceRate',
  'academicAverage',
  'disciplinaryRatePer100Students',
  'riskHighPercentage',
  'staffOnTimeRate',
];

export interface PeerData {
  name: string;
  country: string;
  educationSystem: string;
  optedIn: boolean;
  /** By "year-month" (month without a leading zero). */
  metrics: Record<string, BenchmarkMetrics>;
}

export interface OptIn {
  optedIn: boolean;
  optedInAt: string | null;
}

type Data = Record<string, unknown>;
const round1 = (n: number) => Math.round(n * 10) / 10;
const norm = (text: string) => text.trim().toLowerCase();
export const monthKeyText = ({ year, month }: MonthKey) => `${year}-${month}`;

export function cohortOf(storage: Storage, schoolId: string): { country: string; educationSystem: string } {
  const school = storage.getRecord('schools', schoolId)?.data ?? {};
  const address = (school.address ?? {}) as Data;
  const system = (school.educationSystem ?? {}) as Data;
  return {
    country: typeof address.country === 'string' ? address.country : '',
    educationSystem:
      typeof system.system === 'string'
        ? system.system
        : typeof school.educationSystem === 'string'
          ? school.educationSystem
          : '',
  };
}

export function optInOf(storage: Storage, schoolId: string): OptIn {
  const prefs = (storage.getRecord('schools', schoolId)?.data.reportPreferences ?? {}) as Data;
  const value = (prefs.crossSchoolBenchmarking ?? {}) as Data;
  return { optedIn: value.optedIn === true, optedInAt: typeof value.optedInAt === 'string' ? value.optedInAt : null };
}

export function setOptIn(storage: Storage, schoolId: string, optedIn: boolean, nowMs: number): OptIn {
  const before = optInOf(storage, schoolId);
  const value: OptIn = {
    optedIn,
    optedInAt: optedIn ? (before.optedIn && before.optedInAt ? before.optedInAt : new Date(nowMs).toISOString()) : null,
  };
  writePreference(storage, schoolId, 'crossSchoolBenchmarking', value);
  return value;
}

/** Every peer record the server holds, whoever it was filed under. */
export function allPeers(storage: Storage): Array<{ id: string; data: PeerData }> {
  const rows = storage.db
    .prepare('SELECT id, data FROM records WHERE collection = ? AND deleted = 0 ORDER BY id')
    .all(BENCHMARK_PEERS) as Array<{ id: string; data: string }>;
  return rows.map((r) => ({ id: r.id, data: JSON.parse(r.data) as PeerData }));
}

export function metricsOfReport(report: ReportData | null): BenchmarkMetrics {
  if (!report)
    return {
      attendanceRate: null,
      academicAverage: null,
      disciplinaryRatePer100Students: null,
      riskHighPercentage: null,
      staffOnTimeRate: null,
    };
  const total = report.riskDistribution.total;
  return {
    attendanceRate: report.attendanceTrend.currentRate,
    academicAverage: report.academicTrend.currentAverage,
    disciplinaryRatePer100Students: total > 0 ? round1((report.disciplinaryTrend.currentCount / total) * 100) : null,
    riskHighPercentage: total > 0 ? round1((report.riskDistribution.high / total) * 100) : null,
    staffOnTimeRate: report.staffPunctuality.onTimeRate,
  };
}

function average(list: BenchmarkMetrics[]): BenchmarkMetrics {
  const out = {} as BenchmarkMetrics;
  for (const key of METRIC_KEYS) {
    const values = list.map((m) => m[key]).filter((v): v is number => typeof v === 'number');
    out[key] = values.length ? round1(values.reduce((a, b) => a + b, 0) / values.length) : null;
  }
  return out;
}

/** Other schools of this server that opted in to the same cohort. */
function otherSchools(storage: Storage, schoolId: string, cohort: ReturnType<typeof cohortOf>): string[] {
  const rows = storage.db
    .prepare("SELECT id FROM records WHERE collection = 'schools' AND deleted = 0 AND id != ?")
    .all(schoolId) as Array<{ id: string }>;
  return rows
    .map((r) => r.id)
    .filter((id) => {
      const c = cohortOf(storage, id);
      return (
        optInOf(storage, id).optedIn &&
        norm(c.country) === norm(cohort.country) &&
        norm(c.educationSystem) === norm(cohort.educationSystem)
      );
    });
}

/** The school's month beside its cohort's; refused for a school that has not opted in. */
export function crossSchoolBenchmark(storage: Storage, schoolId: string, key: MonthKey, nowMs: number) {
  if (!optInOf(storage, schoolId).optedIn) throw forbidden('Opt in to cross-school benchmarking first.');
  const cohort = cohortOf(storage, schoolId);
  const text = monthKeyText(key);
  const peers = allPeers(storage).filter(
    (p) =>
      p.data.optedIn &&
      norm(p.data.country) === norm(cohort.country) &&
      norm(p.data.educationSystem) === norm(cohort.educationSystem),
  );
  const sameServer = otherSchools(storage, schoolId, cohort);
  const peerMetrics = [
    ...peers.map((p) => p.data.metrics?.[text]).filter((m): m is BenchmarkMetrics => Boolean(m)),
    ...sameServer.map((id) => metricsOfReport(reportFor(storage, id, key, nowMs))),
  ];
  const cohortSize = 1 + peers.length + sameServer.length;
  const suppressed = cohortSize < BENCHMARK_MIN_COHORT;
  return {
    id: `${schoolId}-${text}`,
    year: key.year,
    month: key.month,
    country: cohort.country,
    educationSystem: cohort.educationSystem,
    cohortSize,
    suppressed,
    ownSchool: metricsOfReport(reportFor(storage, schoolId, key, nowMs)),
    peerAverage: suppressed || peerMetrics.length === 0 ? null : average(peerMetrics),
    generatedAt: new Date(nowMs).toISOString(),
  };
}

/**
 * A test control: makes exactly `count` peer schools of the school's cohort opted in (creating
 * peers with a year of figures when there are too few) and the rest opted out.
 */
export function setOptedInPeers(
  storage: Storage,
  body: unknown,
  nowMs: number,
): { optedIn: number } | { error: string } {
  const { schoolId, count } = (body ?? {}) as Data;
  if (typeof schoolId !== 'string' || !storage.getRecord('schools', schoolId))
    return { error: 'Send { schoolId, count }.' };
  if (typeof count !== 'number' || !Number.isInteger(count) || count < 0 || count > 50) {
    return { error: 'count must be a whole number from 0 to 50.' };
  }
  const cohort = cohortOf(storage, schoolId);
  const mine = allPeers(storage).filter(
    (p) =>
      norm(p.data.country) === norm(cohort.country) && norm(p.data.educationSystem) === norm(cohort.educationSystem),
  );
  storage.transaction(() => {
    for (let n = mine.length; n < count; n += 1) {
      const id = newId();
      const data = peerSchool(`Peer School ${n + 1}`, cohort, n, nowMs);
      storage.saveDocument(BENCHMARK_PEERS, id, id, { ...data });
      mine.push({ id, data });
    }
    mine.forEach((p, n) => {
      storage.saveDocument(BENCHMARK_PEERS, p.id, p.id, { ...p.data, optedIn: n < count });
    });
  });
  return { optedIn: count };
}

/** A peer school with twelve months of plausible figures up to the month of `nowMs`. */
export function peerSchool(
  name: string,
  cohort: { country: string; educationSystem: string },
  n: number,
  nowMs: number,
): PeerData {
  const metrics: Record<string, BenchmarkMetrics> = {};
  const now = new Date(nowMs);
  for (let back = 0; back < 12; back += 1) {
    const at = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - back, 1));
    const wobble = ((n * 7 + back * 3) % 5) - 2;
    metrics[monthKeyText({ year: at.getUTCFullYear(), month: at.getUTCMonth() + 1 })] = {
      attendanceRate: round1(88 + n + wobble * 0.8),
      academicAverage: round1(58 + n * 2 + wobble),
      disciplinaryRatePer100Students: round1(3 + ((n + back) % 4) * 0.5),
      riskHighPercentage: round1(6 + ((n * 3 + back) % 5)),
      staffOnTimeRate: round1(85 + n * 1.5 + wobble),
    };
  }
  return { name, country: cohort.country, educationSystem: cohort.educationSystem, optedIn: true, metrics };
}

/** Refuses a month that is not a whole month from 1 to 12. */
export function checkBenchmarkMonth(year: number, month: number): MonthKey {
  if (!Number.isInteger(year) || !Number.isInteger(month) || month < 1 || month > 12)
    throw badInput('Give a month from 1 to 12.');
  return { year, month };
}
