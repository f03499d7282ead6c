/**
 * Mirrors selected updates of the school and teacher slices into the local
 * database as clean server copies. They never queue anything for the server:
 * the records came from it.
 */
import type { Middleware, UnknownAction } from '@reduxjs/toolkit';
import { DB, DatabaseNotOpenError } from '@/core/data/DB';
import type { ServerRecord } from './records';

/** The writes the middlewares need from the local database service. */
export interface RecordWriter {
  put(store: string, record: ServerRecord, offline: boolean): Promise<unknown>;
  bulkPut(store: string, records: ServerRecord[], offline: boolean): Promise<unknown>;
  putTeacher(record: ServerRecord, offline: boolean): Promise<unknown>;
}

/** One mirrored action: which store it writes, one record or a list, and where the data comes from. */
export interface DbActionEntry {
  store: string;
  kind: 'single' | 'list' | 'teacherProfile';
  /** The slice field read after the reducer ran; absent means the action's payload. */
  stateKey?: string;
}

const list = (store: string, stateKey: string): DbActionEntry => ({ store, kind: 'list', stateKey });
const single = (store: string, stateKey?: string): DbActionEntry => ({ store, kind: 'single', stateKey });

export const SCHOOL_DB_ACTIONS: Readonly<Record<string, DbActionEntry>> = {
  'school/setAwards': list('awards', 'awards'),
  'school/setClasses': list('classes', 'classes'),
  'school/setEquipment': list('equipment', 'equipment'),
  'school/setEvents': list('events', 'events'),
  'school/setExams': list('exams', 'exams'),
  'school/setFacilities': list('facilities', 'facilities'),
  'school/setQuestions': list('question_sets', 'questions'),
  'school/setSessions': list('sessions', 'sessions'),
  'school/setStudents': list('students', 'students'),
  'school/setSubjects': list('subjects', 'subjects'),
  'school/setTeachers': list('teachers', 'teachers'),
  'school/setTerminalReports': list('terminal_reports', 'terminalReports'),
  'school/setTimetableConstraints': list('timetable_constraints', 'timetableConstraints'),
  'school/setTimetables': list('timetables', 'timetables'),
  'school/setSchool': single('school', 'school'),
  // The appended exam itself: the slice holds no single "exam" to read back.
  'school/setExam': single('exams'),
  'school/updateClass': single('classes'),
  'school/updateEvent': single('events'),
  'school/updateExam': single('exams'),
  'school/updateFacility': single('facilities'),
  'school/updateQuestion': single('question_sets'),
  'school/updateSession': single('sessions'),
  'school/updateStudent': single('students'),
  'school/updateTeacher': single('teachers'),
  'school/updateTerminalReport': single('terminal_reports'),
};

export const TEACHER_DB_ACTIONS: Readonly<Record<string, DbActionEntry>> = {
  'teacher/setAssignments': list('assignments', 'assignments'),
  'teacher/setAttendance': list('attendance', 'attendance'),
  'teacher/setFacilities': list('facilities', 'facilities'),
  'teacher/setQuestions': list('question_sets', 'questions'),
  'teacher/setSubjects': list('subjects', 'subjects'),
  'teacher/setStudents': list('students', 'students'),
  'teacher/setTeachers': list('teachers', 'teachers'),
  'teacher/setTerminalReports': list('terminal_reports', 'terminalReports'),
  'teacher/setClassSection': single('class_sections', 'classSection'),
  'teacher/setTimetable': single('timetables', 'timetable'),
  'teacher/setTeacher': { store: 'teachers', kind: 'teacherProfile', stateKey: 'teacher' },
  'teacher/setQuestion': single('question_sets'),
  'teacher/updateQuestion': single('question_sets'),
};

interface Wording {
  tag: string;
  noData: string;
  missingId: string;
  unexpected: string;
}

const SCHOOL_WORDING: Wording = {
  tag: '[dbSyncMiddleware]',
  noData: '[dbSyncMiddleware] No data for action',
  missingId: '[dbSyncMiddleware] Missing id on single record for',
  unexpected: '[dbSyncMiddleware] Unexpected data type for',
};

const TEACHER_WORDING: Wording = {
  tag: '[dbSyncMiddlewareTeacher]',
  noData: '[dbSyncMiddlewareTeacher] No data for',
  missingId: '[dbSyncMiddlewareTeacher] Missing id for single record in',
  unexpected: '[dbSyncMiddlewareTeacher] Unexpected data type for',
};

/** The local database service: records go in clean, never queued for the server. */
export const localDatabaseWriter: RecordWriter = {
  put: (store, record, offline) => DB.put(store, record, offline),
  bulkPut: (store, records, offline) => DB.bulkPut(store, records, offline),
  putTeacher: (record, offline) => DB.putTeacher(record, offline),
};

/**
 * Marks an action whose data was just read from the local database. Writing it back would gain
 * nothing and could put a copy read before a pull over the newer one the pull wrote meanwhile.
 */
export function readFromLocalDatabase<A extends UnknownAction>(action: A): A {
  return { ...action, meta: { ...((action as { meta?: object }).meta ?? {}), fromLocalDatabase: true } };
}

/**
 * Marks an action that changes the page's state only: its record is the state's copy with a change
 * the server made on its own side, still under the stamp of the older copy. Mirrored, it could land
 * over the server's newer copy, which the caller has a pull bring instead.
 */
export const stateOnly = readFromLocalDatabase;

const cameFromLocalDatabase = (action: unknown) =>
  (action as { meta?: { fromLocalDatabase?: unknown } })?.meta?.fromLocalDatabase === true;

const hasId = (record: unknown): record is ServerRecord =>
  !!record && typeof record === 'object' && (record as ServerRecord).id != null && (record as ServerRecord).id !== '';

/** Starts the write of one table entry; never waits for it. */
function mirror(entry: DbActionEntry, data: unknown, writer: RecordWriter, words: Wording): void {
  let copy: unknown;
  try {
    copy = structuredClone(data);
  } catch {
    console.warn(words.unexpected, entry.store, typeof data);
    return;
  }
  const failed = (what: string) => (error: unknown) => {
    // Before any database is open (sign-up, the set-up wizard) there is nothing to mirror into;
    // the server holds the record and the first sign-in brings it down.
    if (error instanceof DatabaseNotOpenError) return;
    console.error(`${words.tag} ${what} failed:`, error);
  };

  if (entry.kind === 'list') {
    if (!Array.isArray(copy)) {
      console.warn(words.unexpected, entry.store, typeof copy);
      return;
    }
    // A row without its key cannot be told apart from the others: leave it out rather than write it keyless.
    const records = copy.filter((record) => {
      if (hasId(record)) return true;
      console.warn(words.missingId, entry.store, record);
      return false;
    });
    if (records.length === 0) return;
    writer.bulkPut(entry.store, records, false).catch(failed(`bulkPut(${entry.store})`));
    return;
  }
  if (typeof copy !== 'object' || Array.isArray(copy)) {
    console.warn(words.unexpected, entry.store, Array.isArray(copy) ? 'array' : typeof copy);
    return;
  }
  if (!hasId(copy)) {
    console.warn(words.missingId, entry.store, copy);
    return;
  }
  if (entry.kind === 'teacherProfile') writer.putTeacher(copy, false).catch(failed('putTeacher()'));
  else writer.put(entry.store, copy, false).catch(failed(`put(${entry.store})`));
}

function createDbSyncMiddleware(
  prefix: string,
  sliceKey: string,
  table: Readonly<Record<string, DbActionEntry>>,
  words: Wording,
  writer: RecordWriter,
): Middleware {
  return (api) => (next) => (action) => {
    const result = next(action);
    const type = (action as UnknownAction)?.type;
    if (typeof type !== 'string' || !type.startsWith(prefix) || cameFromLocalDatabase(action)) return result;
    const entry = table[type];
    if (!entry) return result;
    const data = entry.stateKey
      ? (api.getState() as Record<string, Record<string, unknown>>)[sliceKey]?.[entry.stateKey]
      : (action as UnknownAction & { payload?: unknown }).payload;
    if (data == null) {
      console.warn(words.noData, type, entry.stateKey ?? 'payload');
      return result;
    }
    mirror(entry, data, writer, words);
    return result;
  };
}

export const createSchoolDbSyncMiddleware = (writer: RecordWriter = localDatabaseWriter) =>
  createDbSyncMiddleware('school/', 'school', SCHOOL_DB_ACTIONS, SCHOOL_WORDING, writer);

export const createTeacherDbSyncMiddleware = (writer: RecordWriter = localDatabaseWriter) =>
  createDbSyncMiddleware('teacher/', 'teacher', TEACHER_DB_ACTIONS, TEACHER_WORDING, writer);

export const dbSyncMiddleware = createSchoolDbSyncMiddleware();
export const dbSyncMiddlewareTeacher = createTeacherDbSyncMiddleware();
