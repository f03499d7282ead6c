/**
 * The forms of the school's settings sections: what each starts from, taken
 * from the school record field by field with a default where the record has
 * no value (false and 0 are values and stay).
 */
import type { ServerRecord } from '@/core/app/store/records';
import { renameLegacyRemarkKeys, stripTypenames } from '@/features/grades';

type Obj = Record<string, unknown>;

/** A record's field as form text: strings as they are, nothing as "". */
export const fieldText = (v: unknown) => (typeof v === 'string' ? v : v == null ? '' : String(v));

const asObject = (value: unknown): Obj =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Obj) : {};

/** Fields of `defaults` filled from `record` where it holds a value (null and undefined take the default). */
function withDefaults<T extends Obj>(record: unknown, defaults: T): T {
  const source = asObject(record);
  const out: Obj = { ...defaults };
  for (const key of Object.keys(defaults))
    if (source[key] !== undefined && source[key] !== null) out[key] = source[key];
  return out as T;
}

export const newsletterFrequencies = ['weekly', 'monthly', 'termly'] as const;

export const SYSTEM_CONFIGURATION_DEFAULTS = {
  allowParentAccess: false,
  enableGradingOverrides: false,
  signupOption: true,
  enableOnlineExams: true,
  parentCommunication: { parentNotifications: true, newsletterFrequency: 'monthly' } as Obj,
  noOfPeriods: 10,
  privacy: false,
};

export function systemConfigurationForm(school: ServerRecord) {
  const form = withDefaults(school.systemConfiguration, SYSTEM_CONFIGURATION_DEFAULTS);
  // Copied whole: the default only when the record has none at all.
  form.parentCommunication = stripTypenames(asObject(form.parentCommunication));
  return form;
}

export const sessionSettingsForm = (school: ServerRecord) =>
  withDefaults(school.sessionSettings, { spansTwoYears: true });

export const securitySettingsForm = (school: ServerRecord) =>
  withDefaults(school.securitySettings, {
    passwordMinLength: 8,
    requireSpecialChar: false,
    twoFactorRequired: false,
    sessionTimeoutMinutes: 60,
    maxLoginAttempts: 5,
    lockoutDurationMinutes: 15,
    auditLogRetentionDays: 90,
  });

export interface FeesStructure {
  termly: Record<string, number>;
  annual: Record<string, number>;
}

export function feesStructureForm(school: ServerRecord): FeesStructure {
  const given = school.feesStructure ? stripTypenames(asObject(school.feesStructure)) : {};
  return { termly: { ...asObject(given.termly) }, annual: { ...asObject(given.annual) } } as FeesStructure;
}

export interface FeeType {
  name?: string;
  isVisible?: boolean;
  order?: number;
}

/**
 * The fee rows: the school's visible fee types in their order, then any fee the stored structure
 * holds besides them (the set-up wizard stores its own five before any fee type exists), but not
 * a type hidden on purpose.
 */
export function feeRowNames(feeTypes: readonly FeeType[] | undefined, structure: FeesStructure): string[] {
  const typed = (feeTypes ?? [])
    .filter((t) => t && t.isVisible && t.name)
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0))
    .map((t) => t.name!);
  const hidden = new Set((feeTypes ?? []).filter((t) => t && !t.isVisible && t.name).map((t) => t.name!));
  const stored = [...Object.keys(structure.termly), ...Object.keys(structure.annual)].filter(
    (name) => !hidden.has(name),
  );
  return [...new Set([...typed, ...stored])];
}

export const markAttendanceForm = (school: ServerRecord) =>
  withDefaults(school.markAttendanceSettings, {
    markLateAfter: '8:00 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '3:00 PM',
    maxAbsentDays: 10,
    consecutiveAbsenceAlertDays: 3,
    saturdayAttendance: false,
    sundayAttendance: false,
    gateEnabled: true,
    notifyGateEntry: true,
    notifyGateExit: true,
    smsOnAbsence: true,
    smsOnArrivalAfterAbsence: true,
  });

export const staffAttendanceForm = (school: ServerRecord) =>
  withDefaults(school.staffAttendanceSettings, {
    markLateAfter: '7:40 AM',
    markAbsentAfter: '10:00 AM',
    closeTime: '3:00 PM',
    maxAbsentDays: 10,
    saturdayAttendance: false,
    sundayAttendance: false,
    enabled: false,
    geofencingEnabled: false,
    gateCardScanning: false,
    radiusMeters: 100,
  });

export interface SchoolLocation {
  latitude: number | null;
  longitude: number | null;
}

export function locationForm(school: ServerRecord): SchoolLocation | null {
  const loc = asObject(school.location);
  return loc.latitude != null && loc.longitude != null
    ? { latitude: Number(loc.latitude), longitude: Number(loc.longitude) }
    : null;
}

export const dataManagementForm = (school: ServerRecord) =>
  withDefaults(school.dataManagementSettings, {
    autoBackupEnabled: true,
    backupFrequencyDays: 7,
    dataRetentionMonths: 24,
    allowDataExport: true,
  });

export const mobileAppForm = (school: ServerRecord) =>
  withDefaults(school.mobileAppSettings, {
    enabled: false,
    allowParentLogin: true,
    allowStudentLogin: true,
    requirePinLogin: false,
    sessionDurationHours: 12,
  });

/** Strips `__typename` and carries the older British spellings of two remark keys over to the current ones. */
/** The stored preferences without `__typename` and with the current remark keys. */
export const normaliseReportPreferences = (value: unknown): Obj =>
  renameLegacyRemarkKeys(stripTypenames(asObject(value)));

export const reportPreferencesForm = (school: ServerRecord) =>
  normaliseReportPreferences(school.reportPreferences ?? {});

/**
 * The value of a number input: typed numbers are stored as numbers, an emptied
 * field as 0, and `clamp` (when given) holds the value inside its bounds.
 */
export function numberFromInput(text: string, clamp?: [number, number]): number {
  const n = text.trim() === '' ? 0 : Number(text);
  const value = Number.isFinite(n) ? n : 0;
  return clamp ? Math.min(clamp[1], Math.max(clamp[0], value)) : value;
}

export const API_ACCESS_DEFAULTS = { enabled: false, webhookUrl: '', allowedOrigins: [] as string[] };

export function apiAccessForm(school: ServerRecord) {
  const given = asObject(school.apiAccess);
  return {
    enabled: given.enabled != null ? Boolean(given.enabled) : false,
    webhookUrl: typeof given.webhookUrl === 'string' ? given.webhookUrl : '',
    allowedOrigins: Array.isArray(given.allowedOrigins) ? (given.allowedOrigins as string[]).slice() : [],
  };
}
