/**
 * Full-text search tables (FTS5) that shadow text columns of the data tables,
 * and the triggers that keep them up to date. Nothing else writes them.
 *
 * Each full-text table F has a side table F_rowids (id → rowid of F, NULL for
 * a record that was left out of F). The `id` column of F is UNINDEXED, so
 * finding a row by it scans all of F; going through the side table makes
 * every update and delete an index lookup.
 *
 * Trigger bodies hold no CASE expression and no other bare BEGIN/END word:
 * the schema script's splitter counts those words to find where a body ends.
 */

const TOKENIZER = `tokenize = 'unicode61 remove_diacritics 2'`;

/** One table whose rows feed a full-text table. */
interface SearchSource {
  readonly table: string;
  /** Trigger names are this prefix with _insert, _update and _delete. */
  readonly triggerPrefix: string;
  /** SQL expression of each text column, over the source row `row` (new). */
  readonly values: (row: string) => readonly string[];
  /** When set, a row gets a full-text entry on insert only if this holds. */
  readonly insertOnlyWhen?: (row: string) => string;
}

interface SearchTable {
  readonly name: string;
  readonly columns: readonly string[];
  readonly sources: readonly SearchSource[];
}

/** A source whose text columns are copied as they are from columns of the same names. */
function sameColumns(name: string, table: string, columns: readonly string[]): SearchTable {
  return {
    name,
    columns,
    sources: [{ table, triggerPrefix: name, values: (row) => columns.map((c) => `${row}.${c}`) }],
  };
}

const STAFF_COLUMNS = ['first_name', 'last_name', 'email'] as const;
const copyStaffColumns = (row: string) => STAFF_COLUMNS.map((c) => `${row}.${c}`);

/** "First Last" of the report's student; NULL when the student is missing. */
const reportStudentName = (row: string) =>
  `(SELECT st.first_name || ' ' || st.last_name FROM students st WHERE st.id = ${row}.student_id)`;

/** The full-text tables created at every open. `questions_fts` is not here: a one-time fix creates it. */
export const SEARCH_TABLES: readonly SearchTable[] = [
  sameColumns('students_fts', 'students', ['first_name', 'last_name', 'student_id', 'email']),
  sameColumns('teachers_fts', 'teachers', [...STAFF_COLUMNS]),
  {
    // Named after the `staff` view, which unites both staff tables.
    name: 'staff_fts',
    columns: [...STAFF_COLUMNS],
    sources: [
      { table: 'teachers', triggerPrefix: 'staff_fts_teachers', values: copyStaffColumns },
      { table: 'non_teaching_staff', triggerPrefix: 'staff_fts_nts', values: copyStaffColumns },
    ],
  },
  sameColumns('exams_fts', 'exams', ['name']),
  sameColumns('assignments_fts', 'assignments', ['title']),
  sameColumns('subjects_fts', 'subjects', ['name']),
  sameColumns('classes_fts', 'classes', ['name']),
  sameColumns('class_sections_fts', 'class_sections', ['section']),
  {
    // The year is an integer; as text it can be found by "2024".
    name: 'sessions_fts',
    columns: ['year', 'description'],
    sources: [
      {
        table: 'sessions',
        triggerPrefix: 'sessions_fts',
        values: (row) => [`CAST(${row}.year AS TEXT)`, `${row}.description`],
      },
    ],
  },
  sameColumns('terms_fts', 'terms', ['name']),
  sameColumns('teaching_aids_fts', 'teaching_aids', ['title', 'description']),
  sameColumns('events_fts', 'events', ['title', 'description']),
  sameColumns('facilities_fts', 'facilities', ['name', 'type']),
  sameColumns('equipment_fts', 'equipment', ['name', 'description']),
  sameColumns('equipment_units_fts', 'equipment_units', ['label', 'serial_number']),
  sameColumns('transportation_fts', 'transportation', ['registration_number', 'route']),
  {
    // Indexed under the student's name. A rename of the student reaches a
    // report's entry only when that report is written again.
    name: 'weekly_reports_fts',
    columns: ['student_name'],
    sources: [
      {
        table: 'weekly_reports',
        triggerPrefix: 'weekly_reports_fts',
        values: (row) => [reportStudentName(row)],
        insertOnlyWhen: (row) => `EXISTS (SELECT 1 FROM students st WHERE st.id = ${row}.student_id)`,
      },
    ],
  },
  sameColumns('disciplinary_records_fts', 'disciplinary_records', ['title', 'description']),
  sameColumns('announcements_fts', 'announcements', ['title', 'message']),
  sameColumns('maintenance_logs_fts', 'maintenance_logs', ['issue']),
  sameColumns('vote_sessions_fts', 'vote_sessions', ['title']),
  sameColumns('notifications_fts', 'notifications', ['title', 'message']),
  sameColumns('clubs_fts', 'clubs', ['name', 'description']),
  sameColumns('awards_fts', 'awards', ['title', 'description']),
  sameColumns('scholarships_fts', 'scholarships', ['name']),
  // The earlier catalogue; `library_books` has no full-text table.
  sameColumns('library_fts', 'library', ['title', 'author', 'isbn']),
];

/** Name of the side table that maps a record id to its row in full-text table `fts`. */
export function rowidMapOf(fts: string): string {
  return `${fts}_rowids`;
}

function createSearchTable(table: SearchTable, ifNotExists: boolean): string {
  const guard = ifNotExists ? 'IF NOT EXISTS ' : '';
  return `CREATE VIRTUAL TABLE ${guard}${table.name} USING fts5(id UNINDEXED, ${table.columns.join(', ')}, ${TOKENIZER});
CREATE TABLE ${guard}${rowidMapOf(table.name)} (id TEXT PRIMARY KEY, fts_rowid INTEGER) WITHOUT ROWID;
`;
}

/**
 * Full-text rows written without the triggers (a backfill inserting into F
 * directly) have no side-table entry. This takes one into the side table the
 * first time its record changes; the CROSS JOIN keeps SQLite from scanning F
 * unless the id is really missing from the side table.
 */
function adoptUnmappedRow(fts: string, map: string): string {
  return `INSERT INTO ${map} (id, fts_rowid)
    SELECT f.id, f.rowid FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ${map} WHERE id = old.id)) AS unmapped
    CROSS JOIN ${fts} AS f WHERE f.id = old.id LIMIT 1;`;
}

function createTriggers(table: SearchTable, source: SearchSource, ifNotExists: boolean): string {
  const fts = table.name;
  const map = rowidMapOf(fts);
  const guard = ifNotExists ? 'IF NOT EXISTS ' : '';
  const values = source.values('new');
  const onlyWhen = source.insertOnlyWhen ? ` WHERE ${source.insertOnlyWhen('new')}` : '';
  // A record left out on insert is noted with a NULL rowid, so its updates
  // know at once that it has no entry instead of looking for one.
  const noteLeftOut = source.insertOnlyWhen
    ? `\n  INSERT INTO ${map} (id, fts_rowid) SELECT new.id, NULL WHERE NOT ${source.insertOnlyWhen('new')};`
    : '';
  const assignments = table.columns.map((c, i) => `${c} = ${values[i]}`).join(', ');
  const mappedRow = (id: string) => `(SELECT fts_rowid FROM ${map} WHERE id = ${id})`;
  // The insert trigger first clears an entry left for the same id: an INSERT
  // OR REPLACE drops the old row without firing the delete trigger.
  return `CREATE TRIGGER ${guard}${source.triggerPrefix}_insert AFTER INSERT ON ${source.table} BEGIN
  DELETE FROM ${fts} WHERE rowid = ${mappedRow('new.id')};
  DELETE FROM ${map} WHERE id = new.id;
  INSERT INTO ${fts} (id, ${table.columns.join(', ')}) SELECT new.id, ${values.join(', ')}${onlyWhen};
  INSERT INTO ${map} (id, fts_rowid) SELECT new.id, last_insert_rowid()${onlyWhen};${noteLeftOut}
END;
CREATE TRIGGER ${guard}${source.triggerPrefix}_update AFTER UPDATE ON ${source.table} BEGIN
  ${adoptUnmappedRow(fts, map)}
  UPDATE ${fts} SET id = new.id, ${assignments} WHERE rowid = ${mappedRow('old.id')};
  UPDATE OR REPLACE ${map} SET id = new.id WHERE id = old.id AND new.id IS NOT old.id;
END;
CREATE TRIGGER ${guard}${source.triggerPrefix}_delete AFTER DELETE ON ${source.table} BEGIN
  ${adoptUnmappedRow(fts, map)}
  DELETE FROM ${fts} WHERE rowid = ${mappedRow('old.id')};
  DELETE FROM ${map} WHERE id = old.id;
END;
`;
}

/** The 26 full-text tables, their side tables and their 81 upkeep triggers. */
export const CREATE_SEARCH_TABLES: string = SEARCH_TABLES.map(
  (table) => createSearchTable(table, true) + table.sources.map((s) => createTriggers(table, s, true)).join(''),
).join('');

/**
 * The searchable text of a question paper held in `sections` (JSON): for each
 * question of each section, in order, its question, its options, its answer
 * and its topic joined by single spaces; the questions joined the same way.
 * NULL when the paper has no questions. Paths are taken from the root, so a
 * section or question that is not an object adds empty parts, not an error.
 */
export function questionPaperText(sections: string): string {
  const field = (name: string) => `COALESCE(json_extract(${sections}, q.fullkey || '.${name}'), '')`;
  return `(SELECT group_concat(question_text, ' ') FROM (
      SELECT ${field('question')}
          || ' ' || COALESCE((SELECT group_concat(o.value, ' ') FROM json_each(${sections}, q.fullkey || '.options') o), '')
          || ' ' || ${field('answer')}
          || ' ' || ${field('topic')} AS question_text
      FROM json_each(${sections}) AS sec, json_each(${sections}, sec.fullkey || '.questions') AS q
      ORDER BY sec.id, q.id))`;
}

const QUESTIONS_SEARCH_TABLE: SearchTable = {
  name: 'questions_fts',
  columns: ['instructions', 'content'],
  sources: [
    {
      table: 'questions',
      triggerPrefix: 'questions_fts',
      // Malformed sections make the trigger, and so the write, fail.
      values: (row) => [`${row}.instructions`, questionPaperText(`${row}.sections`)],
    },
  ],
};

const QUESTIONS_TRIGGERS = ['questions_fts_insert', 'questions_fts_update', 'questions_fts_delete'];

/**
 * One-time fix: rebuild `questions_fts` from scratch, with its triggers, and
 * fill it from every existing paper. A stored paper whose sections are not
 * JSON is indexed by its instructions only: failing the fill would leave the
 * table empty and repeat the rebuild at every open.
 */
export const QUESTIONS_FTS_FIX_SQL: string = `DROP TABLE IF EXISTS questions_fts;
DROP TABLE IF EXISTS ${rowidMapOf('questions_fts')};
${createSearchTable(QUESTIONS_SEARCH_TABLE, false)}${QUESTIONS_TRIGGERS.map((t) => `DROP TRIGGER IF EXISTS ${t};\n`).join('')}${createTriggers(QUESTIONS_SEARCH_TABLE, QUESTIONS_SEARCH_TABLE.sources[0], false)}INSERT INTO questions_fts (id, instructions, content)
  SELECT qp.id, qp.instructions, CASE WHEN json_valid(qp.sections) THEN ${questionPaperText('qp.sections')} END
  FROM questions qp;
INSERT INTO ${rowidMapOf('questions_fts')} (id, fts_rowid) SELECT id, rowid FROM questions_fts;
`;
