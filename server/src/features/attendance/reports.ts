/**
 * Student attendance reports read from the school's records (the day's summary, a register over a
 * range, students absent several school days in a row, the gate log, text-message usage) and the
 * staff who may scan ID cards at the gate. Gate scans, texts and gate officers stay on the server.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { requirePermission } from '../permissions/index.js';
import { isApprovedStaff } from '../../shared/roles.js';
import { live, schoolNow } from '../../shared/schoolDay.js';
import { attendanceDay } from './rules.js';
import { ATTENDANCE } from './writes.js';
import { dutyKeys } from '../../shared/dutyRules.js';

export const GATE_SCANS = 'gate_scans';
export const SMS_ALLOWANCE = 'sms_allowance';
export const SMS_TEXTS = 'sms_texts';
const GATE_OFFICERS = 'gate_officers';
const REPORT_KEYS = ['MONITOR_ATTENDANCE'];
/** The gate log is also the security staff's own screen. */
const GATE_LOG_KEYS = ['MONITOR_ATTENDANCE', 'MANAGE_SECURITY'];
const DEFAULT_ALERT_DAYS = 3;
const RECENT_TEXTS = 30;

const typeDefs = `
type GateStudent { id: ID!, studentId: String, firstName: String, lastName: String, image: String, classSection: ID, classLabel: String }
type AttendanceSourceCount { source: String!, count: Int! }
type ClassDaySummary { classSection: ID!, classLabel: String, students: Int!, present: Int!, late: Int!, absent: Int!, excused: Int!, notMarked: Int! }
type AttendanceDailySummary {
  date: String!
  students: Int!
  present: Int!
  late: Int!
  absent: Int!
  excused: Int!
  notMarked: Int!
  inSchoolNow: Int!
  scans: Int!
  bySource: [AttendanceSourceCount!]!
  classes: [ClassDaySummary!]!
}
type AttendanceRegisterRow { student: GateStudent!, present: Int!, late: Int!, absent: Int!, excused: Int!, total: Int!, percentage: Float, absenceRun: Int! }
type AbsenceFlag { student: GateStudent!, absenceRun: Int!, lastPresent: String, lastAbsent: String }
type GateScan { id: ID!, direction: String!, scannedAt: String!, receivedAt: String, source: String, late: Boolean, student: GateStudent }
type SmsText { id: ID!, kind: String!, status: String!, to: String, units: Int, studentName: String, createdAt: String, error: String }
type SmsUsage { month: String!, allowance: Int!, used: Int!, messages: Int!, remaining: Int!, recent: [SmsText!]! }
type GateStaffMember { id: ID!, firstName: String, lastName: String, staffType: String, isGateOfficer: Boolean!, onGateDuty: Boolean! }
extend type Query {
  attendanceDailySummary(date: DateTime): AttendanceDailySummary!
  attendanceRegisterReport(classSection: ID, from: DateTime!, to: DateTime!): [AttendanceRegisterRow!]!
  absenceFlags: [AbsenceFlag!]!
  gateScans(date: DateTime, studentId: ID): [GateScan!]!
  smsUsage: SmsUsage!
  gateStaff: [GateStaffMember!]!
}
extend type Mutation {
  setGateOfficer(staffId: ID!, enabled: Boolean!): GateStaffMember!
}
`;

type Data = Record<string, unknown>;

const studentOf = (record: Data) => refId(record.student) ?? refId(record.studentId);
const sectionOfStudent = (student: StoredRecord) => refId(student.data.classId) ?? refId(student.data.class);

/** Each class section's label, its class name and section letter ("JSS 1 A"). */
export function sectionLabels(storage: Storage, schoolId: string): Map<string, string> {
  const classes = new Map(live(storage, 'classes', schoolId).map((c) => [c.id, String(c.data.name ?? '')]));
  return new Map(
    live(storage, 'class_sections', schoolId).map((s) => {
      const name = classes.get(refId(s.data.classId) ?? refId(s.data.class) ?? '') ?? '';
      return [s.id, [name, String(s.data.section ?? '')].filter(Boolean).join(' ')];
    }),
  );
}

function gateStudent(student: StoredRecord, labels: Map<string, string>) {
  const section = sectionOfStudent(student);
  return {
    id: student.id,
    studentId: (student.data.studentId as string) ?? null,
    firstName: (student.data.firstName as string) ?? null,
    lastName: (student.data.lastName as string) ?? null,
    image: (student.data.image as string) ?? null,
    classSection: section,
    classLabel: section ? (labels.get(section) ?? null) : null,
  };
}

const activeStudents = (storage: Storage, schoolId: string) =>
  live(storage, 'students', schoolId).filter((s) => s.data.isActive !== false);

const isLate = (r: Data) => r.status === 'LATE' || (r.status === 'PRESENT' && r.late === true);
const came = (r: Data) => r.status === 'PRESENT' || r.status === 'LATE';

/** Each student's attendance records, oldest day first. */
function recordsByStudent(storage: Storage, schoolId: string): Map<string, Data[]> {
  const by = new Map<string, Data[]>();
  for (const record of live(storage, ATTENDANCE, schoolId)) {
    const id = studentOf(record.data);
    if (!id) continue;
    if (!by.has(id)) by.set(id, []);
    by.get(id)!.push(record.data);
  }
  for (const list of by.values()) list.sort((a, b) => String(a.date).localeCompare(String(b.date)));
  return by;
}

/**
 * The school days absent in a row up to the latest record: a school day is a day the register was
 * taken, so a weekend or holiday without records neither breaks nor lengthens the run.
 */
export function absenceRun(records: readonly Data[]): number {
  let run = 0;
  for (let i = records.length - 1; i >= 0 && records[i].status === 'ABSENT'; i -= 1) run += 1;
  return run;
}

function dayOf(value: unknown, services: Context['services']): string {
  return attendanceDay(value == null ? new Date(schoolNow(services)).toISOString() : String(value));
}

function attendanceDailySummary(_: unknown, args: { date?: string | null }, ctx: Context) {
  const identity = requirePermission(ctx, REPORT_KEYS);
  const { storage } = ctx.services;
  const date = dayOf(args.date, ctx.services);
  const labels = sectionLabels(storage, identity.schoolId);
  const students = activeStudents(storage, identity.schoolId);
  const ofDay = new Map<string, Data>();
  for (const r of live(storage, ATTENDANCE, identity.schoolId)) {
    if (r.data.date === date && studentOf(r.data)) ofDay.set(studentOf(r.data)!, r.data);
  }
  const blank = () => ({ students: 0, present: 0, late: 0, absent: 0, excused: 0, notMarked: 0 });
  const total = blank();
  const classes = new Map<string, ReturnType<typeof blank>>();
  const sources = new Map<string, number>();
  for (const student of students) {
    const section = sectionOfStudent(student) ?? '';
    if (!classes.has(section)) classes.set(section, blank());
    const record = ofDay.get(student.id);
    for (const tally of [total, classes.get(section)!]) {
      tally.students += 1;
      if (!record) tally.notMarked += 1;
      else if (isLate(record)) tally.late += 1;
      else if (record.status === 'PRESENT') tally.present += 1;
      else if (record.status === 'ABSENT') tally.absent += 1;
      else if (record.status === 'EXCUSED') tally.excused += 1;
    }
    if (record)
      sources.set(String(record.source ?? 'UNKNOWN'), (sources.get(String(record.source ?? 'UNKNOWN')) ?? 0) + 1);
  }
  const scans = scansOfDay(storage, identity.schoolId, date);
  const lastDirection = new Map<string, unknown>();
  for (const scan of scans)
    if (scan.data.studentId) lastDirection.set(String(scan.data.studentId), scan.data.direction);
  return {
    date,
    ...total,
    inSchoolNow: [...lastDirection.values()].filter((d) => d === 'IN').length,
    scans: scans.length,
    bySource: [...sources].map(([source, count]) => ({ source, count })),
    classes: [...classes]
      .filter(([id]) => id)
      .map(([classSection, tally]) => ({ classSection, classLabel: labels.get(classSection) ?? null, ...tally }))
      .sort((a, b) => String(a.classLabel).localeCompare(String(b.classLabel))),
  };
}

function attendanceRegisterReport(
  _: unknown,
  args: { classSection?: string | null; from: string; to: string },
  ctx: Context,
) {
  const identity = requirePermission(ctx, REPORT_KEYS);
  const { storage } = ctx.services;
  const from = attendanceDay(args.from);
  const to = attendanceDay(args.to);
  if (from > to) throw badInput('Choose a start date on or before the end date.');
  const labels = sectionLabels(storage, identity.schoolId);
  const byStudent = recordsByStudent(storage, identity.schoolId);
  return activeStudents(storage, identity.schoolId)
    .filter((s) => !args.classSection || sectionOfStudent(s) === args.classSection)
    .map((student) => {
      const inRange = (byStudent.get(student.id) ?? []).filter((r) => String(r.date) >= from && String(r.date) <= to);
      const count = (test: (r: Data) => boolean) => inRange.filter(test).length;
      const present = count((r) => r.status === 'PRESENT' && !isLate(r));
      const late = count(isLate);
      return {
        student: gateStudent(student, labels),
        present,
        late,
        absent: count((r) => r.status === 'ABSENT'),
        excused: count((r) => r.status === 'EXCUSED'),
        total: inRange.length,
        percentage: inRange.length ? Math.round(((present + late) / inRange.length) * 1000) / 10 : null,
        absenceRun: absenceRun(inRange),
      };
    })
    .sort((a, b) => String(a.student.lastName).localeCompare(String(b.student.lastName)));
}

function alertDays(storage: Storage, schoolId: string): number {
  const settings = storage.getRecord('schools', schoolId)?.data.markAttendanceSettings as Data | null | undefined;
  const days = Number(settings?.consecutiveAbsenceAlertDays);
  return Number.isInteger(days) && days > 0 ? days : DEFAULT_ALERT_DAYS;
}

function absenceFlags(_: unknown, __: unknown, ctx: Context) {
  const identity = requirePermission(ctx, REPORT_KEYS);
  const { storage } = ctx.services;
  const labels = sectionLabels(storage, identity.schoolId);
  const byStudent = recordsByStudent(storage, identity.schoolId);
  const threshold = alertDays(storage, identity.schoolId);
  return activeStudents(storage, identity.schoolId)
    .map((student) => {
      const records = byStudent.get(student.id) ?? [];
      const lastOf = (test: (r: Data) => boolean) => [...records].reverse().find(test)?.date ?? null;
      return {
        student: gateStudent(student, labels),
        absenceRun: absenceRun(records),
        lastPresent: lastOf(came),
        lastAbsent: lastOf((r) => r.status === 'ABSENT'),
      };
    })
    .filter((flag) => flag.absenceRun >= threshold)
    .sort((a, b) => b.absenceRun - a.absenceRun);
}

const scansOfDay = (storage: Storage, schoolId: string, isoDay: string) =>
  live(storage, GATE_SCANS, schoolId)
    .filter((s) => attendanceDay(String(s.data.scannedAt)) === isoDay)
    .sort((a, b) => String(a.data.scannedAt).localeCompare(String(b.data.scannedAt)));

function gateScans(_: unknown, args: { date?: string | null; studentId?: string | null }, ctx: Context) {
  const identity = requirePermission(ctx, GATE_LOG_KEYS);
  const { storage } = ctx.services;
  const labels = sectionLabels(storage, identity.schoolId);
  return scansOfDay(storage, identity.schoolId, dayOf(args.date, ctx.services))
    .filter((s) => !args.studentId || s.data.studentId === args.studentId)
    .map((scan) => {
      const student = scan.data.studentId ? storage.getRecord('students', String(scan.data.studentId)) : null;
      const present = student && !student.deleted && student.schoolId === identity.schoolId ? student : null;
      return {
        ...scan.data,
        id: scan.id,
        student: present ? gateStudent(present, labels) : null,
      };
    });
}

/** A scan the phone app sent from the gate (the app is not part of this server). */
export function recordScan(
  storage: Storage,
  schoolId: string,
  scan: { studentId: string; direction: string; scannedAt: string; late?: boolean; source?: string },
): StoredRecord {
  return storage.saveDocument(GATE_SCANS, newId(), schoolId, {
    studentId: scan.studentId,
    direction: scan.direction,
    scannedAt: scan.scannedAt,
    receivedAt: scan.scannedAt,
    source: scan.source ?? 'GATE_QR',
    late: scan.late ?? false,
  });
}

function smsUsage(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const month = new Date(schoolNow(ctx.services)).toISOString().slice(0, 7);
  const allowance = Number(storage.getRecord(SMS_ALLOWANCE, identity.schoolId)?.data.allowance ?? 0) || 0;
  const texts = live(storage, SMS_TEXTS, identity.schoolId).sort((a, b) =>
    String(b.data.createdAt).localeCompare(String(a.data.createdAt)),
  );
  const thisMonth = texts.filter((t) => String(t.data.createdAt).startsWith(month) && t.data.status === 'SENT');
  const used = thisMonth.reduce((sum, t) => sum + (Number(t.data.units) || 1), 0);
  return {
    month,
    allowance,
    used,
    messages: thisMonth.length,
    remaining: Math.max(0, allowance - used),
    recent: texts.slice(0, RECENT_TEXTS).map((t) => ({ ...t.data, id: t.id })),
  };
}

const isSecurityGuard = (record: StoredRecord) => String(record.data.role ?? '').toUpperCase() === 'SECURITY';
const isApprovedActive = (record: StoredRecord) => isApprovedStaff(record.data);

function officerIds(storage: Storage, schoolId: string): string[] {
  const ids = storage.getRecord(GATE_OFFICERS, schoolId)?.data.staffIds;
  return Array.isArray(ids) ? ids.map(String) : [];
}

function gateRow(record: StoredRecord, officers: readonly string[], nowMs: number, storage: Storage) {
  return {
    id: record.id,
    firstName: (record.data.firstName as string) ?? null,
    lastName: (record.data.lastName as string) ?? null,
    staffType: record.collection === 'teachers' ? 'Teacher' : 'NonTeachingStaff',
    isGateOfficer: officers.includes(record.id) || isSecurityGuard(record),
    onGateDuty: dutyKeys(storage, record.schoolId!, record.id, nowMs).includes('MANAGE_SECURITY'),
  };
}

const approvedStaff = (storage: Storage, schoolId: string) =>
  [...live(storage, 'teachers', schoolId), ...live(storage, 'non_teaching_staff', schoolId)].filter(isApprovedActive);

function gateStaff(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const officers = officerIds(storage, identity.schoolId);
  return approvedStaff(storage, identity.schoolId)
    .map((r) => gateRow(r, officers, schoolNow(ctx.services), storage))
    .sort((a, b) => `${a.lastName} ${a.firstName}`.localeCompare(`${b.lastName} ${b.firstName}`));
}

function setGateOfficer(_: unknown, args: { staffId: string; enabled: boolean }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const record = approvedStaff(storage, identity.schoolId).find((r) => r.id === args.staffId);
  if (!record) throw notFound('Only approved, active staff of your school can scan at the gate.');
  if (!args.enabled && isSecurityGuard(record)) throw badInput('Security guards scan at the gate by their role.');
  const others = officerIds(storage, identity.schoolId).filter((id) => id !== record.id);
  const staffIds = args.enabled ? [...others, record.id] : others;
  storage.saveDocument(GATE_OFFICERS, identity.schoolId, identity.schoolId, { staffIds });
  return gateRow(record, staffIds, schoolNow(ctx.services), storage);
}

export function attendanceReportsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { attendanceDailySummary, attendanceRegisterReport, absenceFlags, gateScans, smsUsage, gateStaff },
      Mutation: { setGateOfficer },
    },
  };
}
