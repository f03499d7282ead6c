import { describe, expect, it } from 'vitest';
import { assertReadOnly } from './readOnlySql';

describe('assertReadOnly', () => {
  it.each([
    'SELECT COUNT(*) AS n FROM exams WHERE (_deleted IS NULL OR _deleted = 0)',
    '  with t AS (SELECT 1 AS x) SELECT x FROM t;',
    "SELECT replace(name, 'a', 'b') FROM subjects WHERE name = 'DELETE me; INSERT'",
    'SELECT created_at, updated_at FROM grade_records -- drop it all\n',
    'SELECT "update" FROM t',
  ])('lets %j through', (query) => {
    expect(() => assertReadOnly(query)).not.toThrow();
  });

  it.each([
    ['DELETE FROM exams', /only SELECT/],
    ['SELECT 1; DELETE FROM exams', /one statement/],
    ['WITH t AS (SELECT 1) DELETE FROM exams', /"DELETE" is not a read/],
    ['WITH t AS (SELECT 1) REPLACE INTO exams (id) VALUES (1)', /"REPLACE" is not a read/],
    ['/* SELECT */ PRAGMA query_only = 0', /only SELECT/],
    ['SELECT * FROM pragma_table_info(?) WHERE 1; ATTACH', /one statement/],
  ])('refuses %j', (query, reason) => {
    expect(() => assertReadOnly(query)).toThrow(reason);
  });
});
