import { beforeAll, describe, expect, it } from 'vitest';
import { recordToRow, rowToRecord } from '../mapping/rowMapping';
import type { SqlHandle } from '../sqlBridge';
import { useBridgeDatabase } from '../testing/bridgeDatabase';
import { schemaScript } from './schemaScript';
import { EXPECTED_DATA_TABLES, EXPECTED_SERVICE_TABLES } from './tables.fixture';
import { openedHandle } from '../testing/rawConnection';

const bridge = useBridgeDatabase();
let handle: SqlHandle;

beforeAll(async () => {
  handle = await openedHandle(bridge.newDatabase(), { dbName: bridge.freshName() });
});

interface ColumnInfo {
  name: string;
  type: string;
  notnull: number;
  dflt_value: string | null;
  pk: number;
}

async function columnsOf(table: string): Promise<string[]> {
  const info = await handle.select<ColumnInfo>(`PRAGMA table_info("${table}")`);
  return info.map(
    (c) =>
      `${c.name} ${c.type}` +
      (c.pk ? ' PRIMARY KEY' : '') +
      (c.notnull ? ' NOT NULL' : '') +
      (c.dflt_value !== null ? ` DEFAULT ${c.dflt_value}` : ''),
  );
}

async function indexesOf(table: string): Promise<string[]> {
  const list = await handle.select<{ name: string; unique: number; origin: string }>(`PRAGMA index_list("${table}")`);
  const described = await Promise.all(
    list.map(async (index) => {
      const keys = await handle.select<{ name: string; desc: number; key: number }>(
        `PRAGMA index_xinfo("${index.name}")`,
      );
      const columns = keys
        .filter((k) => k.key)
        .map((k) => (k.desc ? `${k.name} DESC` : k.name))
        .join(', ');
      if (index.origin === 'pk') return `PRIMARY KEY (${columns})`;
      if (index.origin === 'u') return `UNIQUE (${columns})`;
      return `${index.name}${index.unique ? ' UNIQUE' : ''} (${columns})`;
    }),
  );
  return described.sort();
}

describe('tables after the first open', () => {
  it('are exactly the data and service tables', async () => {
    const rows = await handle.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND sql NOT LIKE 'CREATE VIRTUAL%'",
    );
    const plainTables = rows.map((r) => r.name).filter((name) => !/_fts(_|$)/.test(name));
    const expected = [...Object.keys(EXPECTED_DATA_TABLES), ...Object.keys(EXPECTED_SERVICE_TABLES)];
    expect(Object.keys(EXPECTED_DATA_TABLES)).toHaveLength(80);
    expect(plainTables.sort()).toEqual(expected.sort());
  });

  it('carry 217 named indexes, 16 of them unique', async () => {
    const tables = [...Object.keys(EXPECTED_DATA_TABLES), ...Object.keys(EXPECTED_SERVICE_TABLES)];
    const marks = tables.map(() => '?').join(', ');
    const [counts] = await handle.select<{ total: number; unique_count: number }>(
      `SELECT count(*) AS total, sum(sql LIKE 'CREATE UNIQUE%') AS unique_count FROM sqlite_master
       WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN (${marks})`,
      tables,
    );
    expect(counts).toEqual({ total: 217, unique_count: 16 });
  });

  it.each(Object.entries({ ...EXPECTED_SERVICE_TABLES, ...EXPECTED_DATA_TABLES }))(
    '%s has its columns and indexes',
    async (table, expected) => {
      expect(await columnsOf(table)).toEqual(expected.columns);
      expect(await indexesOf(table)).toEqual([...expected.indexes].sort());
    },
  );
});

/** Inserts one row from a column -> value object; resolves to the error text or null. */
async function insert(table: string, row: Record<string, string | number | null>): Promise<string | null> {
  const columns = Object.keys(row);
  try {
    await handle.execute(
      `INSERT INTO ${table} (${columns.map((c) => `"${c}"`).join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
      Object.values(row),
    );
    return null;
  } catch (error) {
    return (error as Error).message;
  }
}

let serial = 0;
const uid = (prefix: string) => `${prefix}-${++serial}`;

async function keyColumnsOf(index: string): Promise<string[]> {
  const keys = await handle.select<{ name: string; key: number }>(`PRAGMA index_xinfo("${index}")`);
  return keys.filter((k) => k.key).map((k) => k.name);
}

describe('indexes that repeat another', () => {
  it('are none: no index has the same key columns as another index of its table', async () => {
    const tables = [...Object.keys(EXPECTED_DATA_TABLES), ...Object.keys(EXPECTED_SERVICE_TABLES)];
    const repeated: string[] = [];
    for (const table of tables) {
      const list = await handle.select<{ name: string }>(`PRAGMA index_list("${table}")`);
      const seen = new Map<string, string>();
      for (const index of list) {
        const columns = (await keyColumnsOf(index.name)).join(',');
        const first = seen.get(columns);
        if (first) repeated.push(`${table}.${index.name} repeats ${first}`);
        else seen.set(columns, index.name);
      }
    }
    expect(repeated).toEqual([]);
  });

  it('are dropped from a database made before they went', async () => {
    const dbName = bridge.freshName();
    const older = await openedHandle(
      bridge.newDatabase({
        script: `${schemaScript}\nCREATE INDEX IF NOT EXISTS idx_att_student ON attendance (student_id);`,
      }),
      { dbName },
    );
    const named = (h: SqlHandle) =>
      h.select<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'idx_att_student'");
    expect(await named(older)).toHaveLength(1);
    const current = await openedHandle(bridge.newDatabase(), { dbName });
    expect(await named(current)).toEqual([]);
  });
});

describe('keys and required columns', () => {
  it.each([
    ['schools', 'email', () => ({ email: 'office@school.test' })],
    ['teachers', 'email', () => ({ first_name: 'A', last_name: 'B', email: 'same@school.test' })],
    ['students', 'student_id', () => ({ first_name: 'A', last_name: 'B', student_id: 'STU-1' })],
    ['sessions', 'school_id, year', () => ({ school_id: 'sch', year: 2024 })],
    ['terms', 'session_id, name', () => ({ session_id: 'ses', name: 'First' })],
    ['class_sections', 'class_id, section', () => ({ class_id: 'c1', section: 'A' })],
    ['attendance', 'student_id, school_id, date', () => ({ student_id: 's', school_id: 'sch', date: '2024-01-08' })],
    [
      'grade_records',
      'the six keys',
      () => ({ student_id: 's', subject_id: 'm', question_id: 'q', cass_id: 'c', term_id: 't', type: 'EXAM' }),
    ],
    ['payments', 'receipt_number', () => ({ student_id: 's', amount: 1, receipt_number: 'R-1' })],
    ['risk_weights', 'school_id', () => ({ school_id: 'sch' })],
    ['exam_access_codes', 'code', () => ({ code: 'ABC', exam_type_id: 'et', school_id: 'sch' })],
  ])('a second %s row with the same %s is refused', async (table, _key, values) => {
    expect(await insert(table, { id: uid(table), ...values() })).toBeNull();
    expect(await insert(table, { id: uid(table), ...values() })).toMatch(/UNIQUE constraint failed/);
  });

  it.each([
    [
      'students with the same e-mail',
      'students',
      [
        { first_name: 'A', last_name: 'B', student_id: 'S-A', email: 'twin@home.test' },
        { first_name: 'C', last_name: 'D', student_id: 'S-B', email: 'twin@home.test' },
      ],
    ],
    [
      'two classes of one name',
      'classes',
      [
        { school_id: 'sch', name: 'JSS 1' },
        { school_id: 'sch', name: 'JSS 1' },
      ],
    ],
    [
      'sections "A" of two classes',
      'class_sections',
      [
        { class_id: 'x1', section: 'A' },
        { class_id: 'x2', section: 'A' },
      ],
    ],
    [
      'attendance on one day without a school',
      'attendance',
      [
        { student_id: 'n', school_id: null, date: '2024-01-09' },
        { student_id: 'n', school_id: null, date: '2024-01-09' },
      ],
    ],
    [
      'grade records differing only in subject',
      'grade_records',
      [
        { student_id: 'g', subject_id: 'm1', question_id: 'q', cass_id: 'c', term_id: 't', type: 'EXAM' },
        { student_id: 'g', subject_id: 'm2', question_id: 'q', cass_id: 'c', term_id: 't', type: 'EXAM' },
      ],
    ],
  ])('%s are both stored', async (_name, table, rows) => {
    for (const row of rows) expect(await insert(table, { id: uid(table), ...row })).toBeNull();
  });

  it('lets a teacher and a non-teaching staff member share an e-mail', async () => {
    const email = 'shared@school.test';
    expect(await insert('teachers', { id: uid('t'), first_name: 'A', last_name: 'B', email })).toBeNull();
    expect(
      await insert('non_teaching_staff', {
        id: uid('n'),
        first_name: 'C',
        last_name: 'D',
        email,
        role: 'Driver',
        role_category: 'TRANSPORT',
      }),
    ).toBeNull();
  });

  it.each([
    ['schools', { email: null }],
    ['teachers', { first_name: 'A', last_name: 'B', email: 'x@y.test', staff_type: null }],
    ['non_teaching_staff', { first_name: 'A', last_name: 'B', email: 'r@y.test', role: 'Cook' }],
    ['students', { first_name: 'A', last_name: 'B' }],
    ['id_card_cache', { url: 'u' }],
    ['classes', { school_id: 'sch' }],
    ['cass', { term_id: 't', name: 'CA1' }],
    ['teacher_availability', { availability: '[]' }],
    ['attendance', { student_id: 's' }],
    ['staff_movement_logs', { staff_id: 's', date: 'd', event_type: 'LEFT' }],
    ['exams', { session_id: 's', term_id: 't' }],
    ['weekly_reports', { week_start: '2024-01-01' }],
    ['disciplinary_records', { type: 'CONDUCT' }],
    ['assignments', { description: 'x' }],
    ['teaching_aids', { title: 'x' }],
    ['payments', { student_id: 's' }],
    ['maintenance_logs', { item_type: 'Room', item_type_ref: 'Room', item_id: 'r' }],
    ['book_loans', { book_id: 'b', borrower: '{}', date_borrowed: 'd' }],
    ['events', { title: 't', description: 'd', type: 'x', category: 'c' }],
    ['school_health_reports', { year: 2024, month: 5 }],
  ])('a %s row without a required value is refused', async (table, row) => {
    expect(await insert(table, { id: uid(table), ...row })).toMatch(/NOT NULL constraint failed/);
  });
});

describe('defaults of a new row', () => {
  it.each([
    [
      'teachers',
      { first_name: 'A', last_name: 'B', email: 'new@t.test' },
      { status: 'PENDING', employment_type: 'FULL_TIME', role: 'teacher', staff_type: 'Teacher' },
    ],
    [
      'non_teaching_staff',
      { first_name: 'A', last_name: 'B', email: 'new@n.test', role: 'Cook', role_category: 'KITCHEN' },
      { status: 'PENDING', employment_type: 'FULL_TIME', staff_type: 'NonTeachingStaff' },
    ],
    [
      'students',
      { first_name: 'A', last_name: 'B', student_id: 'NEW-1' },
      { status: 'ACTIVE', preferred_language: 'English', gpa: 0, behavioral_points: 100, is_dirty: 0, _deleted: 0 },
    ],
    ['subjects', { name: 'Maths' }, { category: 'ALL', type: 'GENERAL' }],
    ['classes', { name: 'JSS 2' }, { status: 'ACTIVE' }],
    ['timetable_constraints', {}, { version: 1 }],
    ['attendance', { student_id: 's', date: 'd' }, { status: 'NOT_MARKED', marked_by: 'SYSTEM' }],
    ['staff_attendance', { staff_id: 's', date: 'd' }, { status: 'NOT_MARKED', marked_by: 'SELF' }],
    [
      'student_exam_sessions',
      { student_id: 's', exam_id: 'e', exam_type_id: 't' },
      { status: 'not_started', attempt_number: 1, time_used_secs: 0, violations: 0 },
    ],
    ['questions', {}, { paper: 'GENERAL_PAPER', status: 'PENDING' }],
    ['exam_types', { exam_id: 'e', type: 'CA' }, { is_active: 0 }],
    [
      'exams',
      { session_id: 's', term_id: 't', name: 'Mid' },
      { accept_responses: 1, is_finalized: 0, exam_category: 'INTERNAL' },
    ],
    [
      'exam_access_codes',
      { code: 'NEW', exam_type_id: 't', school_id: 's' },
      { max_uses: 1, uses_count: 0, is_active: 1 },
    ],
    [
      'grade_records',
      {},
      {
        review_status: 'APPROVED',
        deletion_status: 'NONE',
        modification_lock: 'OPEN',
        modification_request_status: 'NONE',
      },
    ],
    ['terminal_reports', {}, { status: 'AUTO_GENERATED', is_auto_generated: 1 }],
    ['mid_term_reports', {}, { status: 'AUTO_GENERATED', is_auto_generated: 1 }],
    [
      'assignments',
      { title: 'T' },
      {
        assignment_type: 'HOMEWORK',
        status: 'DRAFT',
        total_points: 100,
        allow_responses: 1,
        allow_late_submissions: 0,
      },
    ],
    ['lesson_summaries', {}, { source: 'MANUAL' }],
    ['scheme_of_work_weeks', { scheme_of_work_id: 's' }, { status: 'EMPTY', sync_status: 'SYNCED', version: 1 }],
    [
      'payments',
      { student_id: 's', amount: 1 },
      { status: 'SUCCESSFUL', payment_type: 'TUITION', payment_method: 'ONLINE' },
    ],
    ['scholarships', { student_id: 's', name: 'n', amount: 1 }, { type: 'FULL', status: 'ACTIVE' }],
    ['equipment_units', { parent_id: 'p' }, { condition: 'GOOD', status: 'AVAILABLE', is_available: 1 }],
    [
      'maintenance_logs',
      { item_type: 'Room', item_type_ref: 'Room', item_id: 'r', issue: 'leak' },
      { status: 'PENDING' },
    ],
    ['trip_sessions', { vehicle_id: 'v', driver_id: 'd', start_time: 's' }, { status: 'IN_PROGRESS' }],
    ['vehicle_assignments', { vehicle_id: 'v', staff_id: 's' }, { role: 'DRIVER', status: 'ACTIVE' }],
    ['book_loans', { book_id: 'b', borrower: '{}', date_borrowed: 'd', due_date: 'd' }, { status: 'BORROWED' }],
    ['library_books', { title: 'T' }, { total_copies: 1, category: 'OTHER', status: 'ACTIVE' }],
    ['rooms', { ward_id: 'w', room_number: '1' }, { capacity: 4, sex: 'MIXED', status: 'AVAILABLE' }],
    ['wards', { name: 'W' }, { sex: 'MIXED', status: 'ACTIVE' }],
    ['vehicle_movements', { vehicle_id: 'v', event: 'e', timestamp_val: 't' }, { source: 'mobile_app' }],
    [
      'transportation',
      { registration_number: 'R', seating_capacity: 10 },
      { status: 'AVAILABLE', type: 'Transportation' },
    ],
    [
      'events',
      { title: 't', description: 'd', type: 'x', category: 'c', start_date: 's' },
      { color: '#007bff', is_all_day: 0, is_recurring: 0 },
    ],
    ['announcements', { message: 'm' }, { priority: 'MEDIUM', is_active: 1 }],
    ['policies', { category: 'c', title: 't', content_type: 'HTML' }, { is_published: 1, sort_order: 0 }],
    [
      'risk_weights',
      { school_id: 'default-school' },
      { attendance_weight: 40, grade_weight: 40, disciplinary_weight: 20, engagement_weight: 0 },
    ],
    ['vote_sessions', { decided_by: 'VOTES', initiated_by: 'ADMIN' }, { status: 'pending' }],
    ['notifications', {}, { type: 'INFO', is_read: 0 }],
  ])('%s', async (table, row, defaults) => {
    const id = uid(table);
    expect(await insert(table, { id, ...row })).toBeNull();
    const [stored] = await handle.select(
      `SELECT ${Object.keys(defaults)
        .map((c) => `"${c}"`)
        .join(', ')} FROM ${table} WHERE id = ?`,
      [id],
    );
    expect(stored).toEqual(defaults);
  });

  it("dates a disciplinary record without a date with today's UTC date", async () => {
    const id = uid('dr');
    expect(await insert('disciplinary_records', { id, type: 'CONDUCT', title: 'Late' })).toBeNull();
    const [row] = await handle.select(
      'SELECT date, severity, category, status FROM disciplinary_records WHERE id = ?',
      [id],
    );
    expect(row).toEqual({
      date: new Date().toISOString().slice(0, 10),
      severity: 'minor',
      category: 'CONDUCT',
      status: 'OPEN',
    });
  });
});

describe('records written through the row mapping', () => {
  it('store and read back a student with references, lists and flags', async () => {
    const record = {
      id: 'mapped-1',
      studentId: 'MAP-1',
      firstName: 'Ada',
      lastName: 'Obi',
      class: { id: 'cs-1', section: 'A' },
      isActive: true,
      guardians: [{ name: 'Ngozi', phone: '080' }],
      subjects: [{ id: 'sub-1' }, { id: 'sub-2' }],
    };
    expect(
      await insert('students', recordToRow('students', record) as Record<string, string | number | null>),
    ).toBeNull();
    const [row] = await handle.select(
      "SELECT id, student_id, class_id, is_active, guardians, subject_ids FROM students WHERE id = 'mapped-1'",
    );
    expect(rowToRecord('students', row)).toEqual({
      id: 'mapped-1',
      studentId: 'MAP-1',
      classId: 'cs-1',
      isActive: 1,
      guardians: [{ name: 'Ngozi', phone: '080' }],
      subjectIds: ['sub-1', 'sub-2'],
    });
  });

  it('refuse a record with a field the table has no column for, writing nothing', async () => {
    const record = { id: 'mapped-2', studentId: 'MAP-2', firstName: 'A', lastName: 'B', favouriteColour: 'blue' };
    const error = await insert('students', recordToRow('students', record) as Record<string, string | number | null>);
    expect(error).toMatch(/table students has no column named favourite_colour/);
    expect(await handle.select("SELECT id FROM students WHERE id = 'mapped-2'")).toEqual([]);
  });
});
