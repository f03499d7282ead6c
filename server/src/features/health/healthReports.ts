/**
 * The school's monthly health reports. Final months are kept in `schoolHealthReports` (one record
 * per school and month); the current month, and last month until it is finalised, are worked out
 * live from the records and marked provisional. Finalising sets the month's actions, judges the
 * actions of the month before, and e-mails a digest.
 */
import { sendMail } from '../../shared/accounts.js';
import type { Services } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { localMoment, schoolTimeZone } from '../../shared/schoolDay.js';
import { allActions, recordResult, setActionsFor, type ActionData } from './healthActions.js';
import {
  compareMonths,
  headlineFigures,
  monthLabel,
  monthOf,
  periodOf,
  previousMonth,
  type HeadlineFigures,
  type MonthKey,
} from './healthFigures.js';
import {
  HEALTH_GROUPS,
  goalMet,
  indicatorsOf,
  issuesOf,
  verdictOf,
  type Indicator,
  type Issue,
} from './healthIndicators.js';

export const HEALTH_REPORTS = 'schoolHealthReports';
/** Alerts written by the early-warning check, read here only to show which ones an issue cites. */
export const SCHOOL_ALERTS = 'schoolAlerts';
export const HEALTH_REPORT_VERSION = 2;

export interface FollowUp {
  actionId: string;
  issueKey: string;
  group: string;
  title: string;
  ownerName: string;
  status: string;
  outcome: string | null;
  label: string;
  unit: string;
  from: number | null;
  goal: number | null;
  to: number | null;
  verdict: string;
  goalMet: boolean;
  text: string;
}

export interface ReportData extends HeadlineFigures, MonthKey {
  id: string;
  schoolId: string;
  label: string;
  periodStart: string;
  periodEnd: string;
  generatedAt: string;
  emailedAt: string | null;
  version: number;
  provisional: boolean;
  groups?: Array<{ key: string; title: string }>;
  indicators?: Indicator[];
  issues?: Issue[];
  followUp?: FollowUp[];
  dataNotes?: string[];
}

export const reportId = (schoolId: string, key: MonthKey) => `${schoolId}-${key.year}-${key.month}`;

export function storedReport(storage: Storage, schoolId: string, key: MonthKey): ReportData | null {
  const record = storage.getRecord(HEALTH_REPORTS, reportId(schoolId, key));
  return record && !record.deleted && record.schoolId === schoolId ? (record.data as unknown as ReportData) : null;
}

/** A month given by a caller: a whole year from 2000 and a month of 1 to 12. */
export function checkedMonth(year: number, month: number): MonthKey {
  if (!Number.isInteger(year) || year < 2000 || year > 9999) throw badInput('The year must be 2000 or later.');
  if (!Number.isInteger(month) || month < 1 || month > 12) throw badInput('The month must be from 1 to 12.');
  return { year, month };
}

const fmt = (n: number | null, unit: string) =>
  n === null ? 'not measured' : unit === 'PERCENT' ? `${n}%` : String(n);

/** What happened to the actions due for review in this month, judged on this month's figures. */
function followUpOf(
  storage: Storage,
  schoolId: string,
  key: MonthKey,
  indicators: Indicator[],
  save: boolean,
): FollowUp[] {
  const due = allActions(storage, schoolId).filter(
    (a) => a.reviewYear === key.year && a.reviewMonth === key.month && !(a.year === key.year && a.month === key.month),
  );
  return due.map((a: ActionData) => {
    const ind = indicators.find((i) => i.key === a.indicatorKey);
    const to = ind?.value ?? null;
    const verdict = verdictOf(a.goalFrom, to, ind?.direction ?? 'NEUTRAL');
    if (save) recordResult(storage, schoolId, a, to, verdict);
    const label = ind?.label ?? a.detail ?? a.title;
    return {
      actionId: a.id,
      issueKey: a.issueKey,
      group: a.group,
      title: a.title,
      ownerName: a.ownerName,
      status: a.status,
      outcome: a.outcome,
      label,
      unit: a.unit,
      from: a.goalFrom,
      goal: a.goalTo,
      to,
      verdict,
      goalMet: goalMet(to, a.goalTo, ind?.direction ?? 'NEUTRAL'),
      text: `${label} went from ${fmt(a.goalFrom, a.unit)} to ${fmt(to, a.unit)}.`,
    };
  });
}

/** The month worked out from the records now; `final` also sets actions and judges last month's. */
export function buildReport(
  storage: Storage,
  schoolId: string,
  key: MonthKey,
  nowMs: number,
  final: boolean,
): ReportData {
  const figures = headlineFigures(storage, schoolId, key);
  const indicators = indicatorsOf(key, figures);
  const issues = issuesOf(indicators);
  const notes = indicators
    .filter((i) => i.completeness.level === 'NONE')
    .map((i) => `${i.label}: no records this month.`);
  if (final) setActionsFor(storage, schoolId, key, issues);
  return {
    id: reportId(schoolId, key),
    schoolId,
    ...key,
    label: monthLabel(key),
    ...periodOf(key),
    ...figures,
    generatedAt: new Date(nowMs).toISOString(),
    emailedAt: null,
    version: HEALTH_REPORT_VERSION,
    provisional: !final,
    groups: HEALTH_GROUPS.map((g) => ({ ...g })),
    indicators,
    issues,
    followUp: followUpOf(storage, schoolId, key, indicators, final),
    dataNotes: notes,
  };
}

/**
 * The month's report: the kept one, else worked out live for the current month and for last month
 * until it is final; null for older months never made and for months still to come.
 */
export function reportFor(storage: Storage, schoolId: string, key: MonthKey, nowMs: number): ReportData | null {
  const kept = storedReport(storage, schoolId, key);
  if (kept) return kept;
  const current = monthOf(nowMs);
  if (compareMonths(key, current) > 0 || compareMonths(key, previousMonth(current)) < 0) return null;
  return buildReport(storage, schoolId, key, nowMs, false);
}

/** The kept reports, newest first. */
export function reportHistory(storage: Storage, schoolId: string, limit: number): ReportData[] {
  return storage
    .listLive({ collection: HEALTH_REPORTS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => r.data as unknown as ReportData)
    .sort((a, b) => compareMonths(b, a))
    .slice(0, Math.max(1, Math.min(limit, 60)));
}

/** The alerts an issue cites, as the alert centre keeps them; ids it no longer has are left out. */
export function relatedAlerts(storage: Storage, schoolId: string, ids: readonly string[]) {
  return ids.flatMap((id) => {
    const record = storage.getRecord(SCHOOL_ALERTS, id);
    if (!record || record.deleted || record.schoolId !== schoolId) return [];
    const d = record.data;
    return [
      {
        id,
        title: String(d.title ?? ''),
        severity: String(d.severity ?? ''),
        status: String(d.status ?? ''),
        ruleLabel: typeof d.ruleLabel === 'string' ? d.ruleLabel : null,
        firstDetectedAt: typeof d.firstDetectedAt === 'string' ? d.firstDetectedAt : null,
        resolvedAt: typeof d.resolvedAt === 'string' ? d.resolvedAt : null,
      },
    ];
  });
}

export interface HealthSettings {
  enabled: boolean;
  dayOfMonth: number;
  time: string;
  includeStaffNames: boolean;
}

export const DEFAULT_HEALTH_SETTINGS: HealthSettings = {
  enabled: true,
  dayOfMonth: 1,
  time: '08:00',
  includeStaffNames: false,
};
const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;

type Data = Record<string, unknown>;
const prefsOf = (storage: Storage, schoolId: string) =>
  (storage.getRecord('schools', schoolId)?.data.reportPreferences ?? {}) as Data;

export function healthSettings(storage: Storage, schoolId: string): HealthSettings {
  return {
    ...DEFAULT_HEALTH_SETTINGS,
    ...((prefsOf(storage, schoolId).healthReportSettings ?? {}) as Data),
  } as HealthSettings;
}

/** Writes one entry of the school record's report preferences, keeping the others. */
export function writePreference(storage: Storage, schoolId: string, name: string, value: unknown): void {
  const school = storage.getRecord('schools', schoolId);
  if (!school) throw badInput('No such school.');
  storage.saveDocument('schools', schoolId, schoolId, {
    ...school.data,
    reportPreferences: { ...prefsOf(storage, schoolId), [name]: value },
  });
}

/** Checks and keeps the schedule; a day past the 28th or a time not "HH:MM" is refused. */
export function updateHealthSettings(storage: Storage, schoolId: string, input: HealthSettings): HealthSettings {
  if (!Number.isInteger(input.dayOfMonth) || input.dayOfMonth < 1 || input.dayOfMonth > 28) {
    throw badInput('Day of month must be between 1 and 28.');
  }
  if (!TIME.test(input.time)) throw badInput('Time must be in HH:MM format.');
  const settings = {
    enabled: input.enabled,
    dayOfMonth: input.dayOfMonth,
    time: input.time,
    includeStaffNames: input.includeStaffNames,
  };
  writePreference(storage, schoolId, 'healthReportSettings', settings);
  return settings;
}

function digest(report: ReportData, includeStaffNames: boolean): string {
  const lines = [
    `School health report for ${report.label}`,
    '',
    `Attendance: ${fmt(report.attendanceTrend.currentRate, 'PERCENT')}`,
    `Average score: ${fmt(report.academicTrend.currentAverage, 'PERCENT')}`,
    `Disciplinary incidents: ${report.disciplinaryTrend.currentCount}`,
    `Staff on time: ${fmt(report.staffPunctuality.onTimeRate, 'PERCENT')}`,
    '',
    'What needs attention:',
    ...(report.issues ?? []).map((i) => `${i.rank}. ${i.title}`),
  ];
  if (includeStaffNames && report.staffPunctuality.byStaff.length > 0) {
    lines.push('', 'Late sign-ins by person:');
    lines.push(...report.staffPunctuality.byStaff.map((s) => `${s.name}: ${s.lateCount} late of ${s.totalRecords}`));
  }
  return lines.join('\n');
}

/**
 * Finalises last month (a month already final keeps its figures, issues and actions) and e-mails
 * its digest to the school. Answers the final report.
 */
export function finaliseLastMonth(
  services: Pick<Services, 'storage' | 'onMail'>,
  schoolId: string,
  nowMs: number,
): ReportData {
  const { storage } = services;
  const key = previousMonth(monthOf(nowMs));
  const report = storedReport(storage, schoolId, key) ?? buildReport(storage, schoolId, key, nowMs, true);
  const sent: ReportData = { ...report, provisional: false, emailedAt: new Date(nowMs).toISOString() };
  storage.saveDocument(HEALTH_REPORTS, sent.id, schoolId, { ...sent });
  const school = storage.getRecord('schools', schoolId)?.data ?? {};
  const to = typeof school.email === 'string' && school.email ? school.email : 'admin@demo.school';
  sendMail(services, {
    to,
    subject: `School health report — ${sent.label}`,
    body: digest(sent, healthSettings(storage, schoolId).includeStaffNames),
    code: null,
  });
  return sent;
}

/** A test control: keeps one alert record for a school, as the early-warning check would. */
export function writeTestAlert(storage: Storage, body: unknown): { id: string } | { error: string } {
  const { schoolId, id, ...data } = (body ?? {}) as Data;
  if (typeof schoolId !== 'string' || !storage.getRecord('schools', schoolId))
    return { error: 'Send { schoolId, title, … }.' };
  if (typeof data.title !== 'string' || !data.title) return { error: 'An alert needs a title.' };
  const alertId = typeof id === 'string' && /^[0-9a-f]{24}$/.test(id) ? id : newId();
  storage.saveDocument(SCHOOL_ALERTS, alertId, schoolId, { schoolId, ...data });
  return { id: alertId };
}

/**
 * Keeps the monthly schedule the next time the school's report is asked for: once this month's
 * report day and time have passed in the school's time zone, last month is finalised and mailed,
 * once. Answers whether it did so now.
 */
export function finaliseIfDue(
  services: Pick<Services, 'storage' | 'onMail'>,
  schoolId: string,
  nowMs: number,
): boolean {
  const { storage } = services;
  const settings = healthSettings(storage, schoolId);
  if (!settings.enabled || storedReport(storage, schoolId, previousMonth(monthOf(nowMs)))) return false;
  const local = localMoment(nowMs, schoolTimeZone(storage, schoolId));
  const day = Number(local.dateKey.slice(8, 10));
  const [hours, minutes] = (TIME.test(settings.time) ? settings.time : DEFAULT_HEALTH_SETTINGS.time)
    .split(':')
    .map(Number);
  const dueDay = Number.isInteger(settings.dayOfMonth) ? settings.dayOfMonth : DEFAULT_HEALTH_SETTINGS.dayOfMonth;
  if (day < dueDay || (day === dueDay && local.minutes < hours * 60 + minutes)) return false;
  finaliseLastMonth(services, schoolId, nowMs);
  return true;
}
