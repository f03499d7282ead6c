import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { randomServerId, useBridgeDatabase } from '../testing/bridgeDatabase';
import type { LocalDatabase } from '../DB';
import type { SqlHandle } from '../sqlBridge';
import { SEARCH_TABLES, rowidMapOf } from './search';
import { insertRow } from './views/testRows';
import { openedHandle } from '../testing/rawConnection';

const bridge = useBridgeDatabase();
let db: LocalDatabase;
let handle: SqlHandle;
let dbName: string;

beforeAll(async () => {
  db = bridge.newDatabase();
  dbName = bridge.freshName();
  handle = await openedHandle(db, { dbName });
});

afterAll(async () => {
  await db.close();
});

/** Ids of `fts` rows matching a full-text query. */
async function matches(fts: string, query: string): Promise<string[]> {
  const rows = await handle.select<{ id: string }>(`SELECT id FROM ${fts} WHERE ${fts} MATCH ? ORDER BY id`, [query]);
  return rows.map((r) => r.id);
}

async function ftsRows(fts: string, id: string): Promise<Record<string, unknown>[]> {
  return handle.select(`SELECT * FROM ${fts} WHERE id = ?`, [id]);
}

async function addStudent(id: string, firstName: string, lastName: string): Promise<void> {
  await insertRow(handle, 'students', { id, student_id: `N-${id}`, first_name: firstName, last_name: lastName });
}

async function addTeacher(id: string, firstName: string): Promise<void> {
  await insertRow(handle, 'teachers', { id, first_name: firstName, last_name: 'Okafor', email: `${id}@school.test` });
}

const paper = (questions: object[]) => JSON.stringify([{ title: 'Section A', questions }]);

async function counts(): Promise<{ fts: number; triggers: number }> {
  const [{ n: fts }] = await handle.select<{ n: number }>(
    `SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%USING fts5%'`,
  );
  const [{ n: triggers }] = await handle.select<{ n: number }>(
    `SELECT count(*) AS n FROM sqlite_master WHERE type = 'trigger'`,
  );
  return { fts, triggers };
}

describe('full-text tables after an open', () => {
  it('has 27 full-text tables and 84 triggers, also after a second open', async () => {
    expect(await counts()).toEqual({ fts: 27, triggers: 84 });
    await db.close();
    handle = await openedHandle(db, { dbName });
    expect(await counts()).toEqual({ fts: 27, triggers: 84 });
  });

  it('folds diacritics: "cafe" finds "café"', async () => {
    await addStudent('fold-1', 'Renée', 'Café');
    expect(await matches('students_fts', 'cafe')).toEqual(['fold-1']);
    expect(await matches('students_fts', 'renee')).toEqual(['fold-1']);
  });
});

describe('upkeep triggers', () => {
  it('follows a record through insert, update and delete', async () => {
    await addStudent('life-1', 'Ada', 'Obi');
    await handle.execute(`UPDATE students SET first_name = 'Adaeze' WHERE id = 'life-1'`);
    expect(await matches('students_fts', 'adaeze')).toEqual(['life-1']);
    expect(await matches('students_fts', 'ada')).toEqual([]);
    await handle.execute(`DELETE FROM students WHERE id = 'life-1'`);
    expect(await ftsRows('students_fts', 'life-1')).toEqual([]);
    expect(await handle.select(`SELECT * FROM ${rowidMapOf('students_fts')} WHERE id = 'life-1'`)).toEqual([]);
  });

  it('updates through an upsert, as record writes do', async () => {
    const upsert = `INSERT INTO students (id, student_id, first_name, last_name) VALUES (?, ?, ?, ?)
      ON CONFLICT(id) DO UPDATE SET first_name = excluded.first_name, last_name = excluded.last_name`;
    await handle.execute(upsert, ['ups-1', 'N-ups-1', 'Kemi', 'Ade']);
    await handle.execute(upsert, ['ups-1', 'N-ups-1', 'Kemisola', 'Ade']);
    expect(await ftsRows('students_fts', 'ups-1')).toEqual([
      expect.objectContaining({ id: 'ups-1', first_name: 'Kemisola' }),
    ]);
  });

  it('keeps one entry when a row is written with INSERT OR REPLACE', async () => {
    await addStudent('rep-1', 'Tunde', 'Bello');
    await handle.execute(
      `INSERT OR REPLACE INTO students (id, student_id, first_name, last_name) VALUES ('rep-1', 'N-rep-1', 'Tobi', 'Bello')`,
    );
    expect(await ftsRows('students_fts', 'rep-1')).toEqual([expect.objectContaining({ first_name: 'Tobi' })]);
  });

  it('moves the entry when the record id changes', async () => {
    await addStudent('local_move', 'Chidi', 'Eze');
    const serverId = randomServerId();
    await handle.execute(`UPDATE students SET id = ? WHERE id = 'local_move'`, [serverId]);
    expect(await matches('students_fts', 'chidi')).toEqual([serverId]);
    await handle.execute(`DELETE FROM students WHERE id = ?`, [serverId]);
    expect(await matches('students_fts', 'chidi')).toEqual([]);
  });

  it('gives no entry to a row written before its full-text table existed, even after updates', async () => {
    await addStudent('early-1', 'Early', 'Bird');
    await handle.execute(`DELETE FROM students_fts WHERE id = 'early-1'`);
    await handle.execute(`DELETE FROM ${rowidMapOf('students_fts')} WHERE id = 'early-1'`);
    await handle.execute(`UPDATE students SET first_name = 'Later' WHERE id = 'early-1'`);
    expect(await ftsRows('students_fts', 'early-1')).toEqual([]);
  });

  it('keeps up with an entry written straight into the full-text table (a backfill)', async () => {
    await addStudent('fill-1', 'Old', 'Name');
    await handle.execute(`DELETE FROM students_fts WHERE id = 'fill-1'`);
    await handle.execute(`DELETE FROM ${rowidMapOf('students_fts')} WHERE id = 'fill-1'`);
    await handle.execute(
      `INSERT INTO students_fts (id, first_name, last_name, student_id, email)
       SELECT id, first_name, last_name, student_id, email FROM students WHERE id = 'fill-1'`,
    );
    await handle.execute(`UPDATE students SET first_name = 'Fresh' WHERE id = 'fill-1'`);
    expect(await ftsRows('students_fts', 'fill-1')).toEqual([expect.objectContaining({ first_name: 'Fresh' })]);
    await handle.execute(`DELETE FROM students WHERE id = 'fill-1'`);
    expect(await ftsRows('students_fts', 'fill-1')).toEqual([]);
  });

  it('indexes a teacher in teachers_fts and staff_fts, and deleting removes both', async () => {
    await addTeacher('teach-1', 'Ngozi');
    await insertRow(handle, 'non_teaching_staff', {
      id: 'nts-1',
      first_name: 'Ngozika',
      last_name: 'Umeh',
      email: 'nts-1@school.test',
      role: 'Bursar',
      role_category: 'ADMIN',
    });
    expect(await matches('staff_fts', 'ngozi*')).toEqual(['nts-1', 'teach-1']);
    expect(await matches('teachers_fts', 'ngozi*')).toEqual(['teach-1']);
    await handle.execute(`DELETE FROM teachers WHERE id = 'teach-1'`);
    expect(await matches('staff_fts', 'ngozi*')).toEqual(['nts-1']);
    expect(await matches('teachers_fts', 'ngozi*')).toEqual([]);
  });

  it('finds a session by its year as text', async () => {
    await insertRow(handle, 'sessions', { id: 'ses-2024', year: 2024, description: 'Academic year' });
    expect(await matches('sessions_fts', '2024')).toEqual(['ses-2024']);
  });
});

/** Full-text sources whose text columns are copied from columns of the same names. */
const COPIED_SOURCES = SEARCH_TABLES.flatMap((fts) =>
  fts.sources
    .filter((source) => source.values('new').join() === fts.columns.map((c) => `new.${c}`).join())
    .map((source) => ({ fts: fts.name, table: source.table, columns: fts.columns })),
);

describe.each(COPIED_SOURCES)('$fts from $table', ({ fts, table, columns }) => {
  /** A row with every required column filled and the searched columns holding `word`. */
  async function rowWith(id: string, word: string): Promise<Record<string, string | number>> {
    const info = await handle.select<{ name: string; type: string; notnull: number; dflt_value: unknown }>(
      `SELECT name, type, "notnull", dflt_value FROM pragma_table_info(?)`,
      [table],
    );
    const row: Record<string, string | number> = { id };
    for (const column of info) {
      if (column.notnull && column.dflt_value === null && column.name !== 'id') {
        row[column.name] = /INT|REAL/.test(column.type) ? 1 : `${column.name}-${id}`;
      }
    }
    for (const column of columns) row[column] = `${word} ${column}`;
    return row;
  }

  it('indexes, updates and removes the record', async () => {
    const id = `${table}-${randomServerId()}`;
    await insertRow(handle, table, await rowWith(id, 'Zèbre'));
    expect(await matches(fts, 'zebre')).toEqual([id]);
    const update = columns.map((c) => `${c} = 'Okapi ' || ${c}`).join(', ');
    await handle.execute(`UPDATE ${table} SET ${update} WHERE id = ?`, [id]);
    expect(await matches(fts, 'okapi')).toEqual([id]);
    await handle.execute(`DELETE FROM ${table} WHERE id = ?`, [id]);
    expect(await ftsRows(fts, id)).toEqual([]);
  });
});

describe('weekly report entries', () => {
  const addReport = (id: string, studentId: string) =>
    insertRow(handle, 'weekly_reports', {
      id,
      student_id: studentId,
      week_start: '2025-01-06',
      week_end: '2025-01-10',
    });

  it('indexes a report under its student name', async () => {
    await addStudent('wr-stu-1', 'Bisi', 'Adeyemi');
    await addReport('wr-1', 'wr-stu-1');
    expect(await ftsRows('weekly_reports_fts', 'wr-1')).toEqual([{ id: 'wr-1', student_name: 'Bisi Adeyemi' }]);
  });

  it('gives no entry to a report of a missing student, even once the student is added', async () => {
    await addReport('wr-2', 'wr-stu-late');
    await addStudent('wr-stu-late', 'Late', 'Comer');
    await handle.execute(`UPDATE weekly_reports SET status = 'SUBMITTED' WHERE id = 'wr-2'`);
    expect(await ftsRows('weekly_reports_fts', 'wr-2')).toEqual([]);
    // Noted as having no entry, so its updates need not look for one.
    expect(await handle.select(`SELECT * FROM ${rowidMapOf('weekly_reports_fts')} WHERE id = 'wr-2'`)).toEqual([
      { id: 'wr-2', fts_rowid: null },
    ]);
    await handle.execute(`DELETE FROM weekly_reports WHERE id = 'wr-2'`);
    expect(await handle.select(`SELECT * FROM ${rowidMapOf('weekly_reports_fts')} WHERE id = 'wr-2'`)).toEqual([]);
  });

  it('keeps the old name after a student rename until the report is written again', async () => {
    await addStudent('wr-stu-3', 'Femi', 'Ojo');
    await addReport('wr-3', 'wr-stu-3');
    await handle.execute(`UPDATE students SET first_name = 'Oluwafemi' WHERE id = 'wr-stu-3'`);
    expect(await ftsRows('weekly_reports_fts', 'wr-3')).toEqual([{ id: 'wr-3', student_name: 'Femi Ojo' }]);
    await handle.execute(`UPDATE weekly_reports SET status = 'SUBMITTED' WHERE id = 'wr-3'`);
    expect(await ftsRows('weekly_reports_fts', 'wr-3')).toEqual([{ id: 'wr-3', student_name: 'Oluwafemi Ojo' }]);
  });
});

describe('question paper text', () => {
  const addPaper = (id: string, sections: string | null, instructions = 'Answer all') =>
    insertRow(handle, 'questions', { id, instructions, sections });
  const content = async (id: string) => (await ftsRows('questions_fts', id))[0]?.content;

  it.each([
    [
      'one question with options',
      paper([{ question: 'What is 2+2?', options: ['3', '4'], answer: '4', topic: 'Arithmetic' }]),
      'What is 2+2? 3 4 4 Arithmetic',
    ],
    [
      'questions of several sections in order, missing parts empty',
      JSON.stringify([
        { questions: [{ question: 'First?', answer: 'A' }] },
        { questions: [{ question: 'Second?', options: [1, 2] }] },
      ]),
      'First?  A  Second? 1 2  ',
    ],
    ['a paper without questions', JSON.stringify([{ title: 'Empty', questions: [] }]), null],
    ['no sections at all', null, null],
  ])('%s', async (_label, sections, expected) => {
    const id = `paper-${randomServerId()}`;
    await addPaper(id, sections);
    expect(await content(id)).toBe(expected);
  });

  it('recomputes the text on update and drops it on delete', async () => {
    await addPaper('paper-upd', paper([{ question: 'Old question' }]));
    await handle.execute(`UPDATE questions SET sections = ? WHERE id = 'paper-upd'`, [
      paper([{ question: 'Photosynthesis' }]),
    ]);
    expect(await matches('questions_fts', 'photosynthesis')).toEqual(['paper-upd']);
    await handle.execute(`DELETE FROM questions WHERE id = 'paper-upd'`);
    expect(await ftsRows('questions_fts', 'paper-upd')).toEqual([]);
  });

  it('refuses a paper whose sections are not JSON', async () => {
    await expect(addPaper('paper-bad', 'not json')).rejects.toThrow(/malformed JSON/);
    expect(await handle.select(`SELECT id FROM questions WHERE id = 'paper-bad'`)).toEqual([]);
  });

  it('fills the table from existing papers when the fix runs, indexing a malformed paper by its instructions', async () => {
    await addPaper('paper-old', paper([{ question: 'Mitochondria' }]));
    // A paper stored before the triggers existed, with sections the triggers would refuse.
    await handle.execute(`DROP TRIGGER questions_fts_insert`);
    await insertRow(handle, 'questions', { id: 'paper-broken', instructions: 'Geography paper', sections: '{broken' });
    await handle.execute(`DELETE FROM _meta WHERE key = 'onetime_migration:questions_fts_content_rebuild_v1'`);
    await db.close();
    handle = await openedHandle(db, { dbName });

    expect(await counts()).toEqual({ fts: 27, triggers: 84 });
    expect(await matches('questions_fts', 'mitochondria')).toEqual(['paper-old']);
    expect(await ftsRows('questions_fts', 'paper-broken')).toEqual([
      { id: 'paper-broken', instructions: 'Geography paper', content: null },
    ]);
    const marker = await handle.select(
      `SELECT value FROM _meta WHERE key = 'onetime_migration:questions_fts_content_rebuild_v1'`,
    );
    expect(marker).toHaveLength(1);
    await handle.execute(`UPDATE questions SET instructions = 'History paper' WHERE id = 'paper-old'`);
    expect(await matches('questions_fts', 'history')).toEqual(['paper-old']);
  });
});
