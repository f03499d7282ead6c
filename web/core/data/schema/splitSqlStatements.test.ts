import { describe, expect, it } from 'vitest';
import { splitSqlStatements } from './splitSqlStatements';

describe('splitSqlStatements', () => {
  it.each([
    ['plain statements', 'CREATE TABLE a (x);\nCREATE TABLE b (y);', ['CREATE TABLE a (x)', 'CREATE TABLE b (y)']],
    ['a last statement without ";"', 'SELECT 1;\nSELECT 2', ['SELECT 1', 'SELECT 2']],
    ['empty statements dropped', ';;  ;\nSELECT 1;;', ['SELECT 1']],
    ['";" in single quotes', "INSERT INTO t VALUES ('a;b');", ["INSERT INTO t VALUES ('a;b')"]],
    ['doubled quote inside quotes', "SELECT 'it''s; here';SELECT 2", ["SELECT 'it''s; here'", 'SELECT 2']],
    ['";" in double-quoted and backquoted names', 'SELECT "a;b", `c;d` FROM t;', ['SELECT "a;b", `c;d` FROM t']],
    ['doubled double quote', 'SELECT "x"";y" FROM t; SELECT 1', ['SELECT "x"";y" FROM t', 'SELECT 1']],
    ['a line comment is dropped', 'SELECT 1; -- one; two\nSELECT 2;', ['SELECT 1', 'SELECT 2']],
    ['a line comment leaves the words apart', 'SELECT a-- note\nFROM t;', ['SELECT a\nFROM t']],
    ['a block comment is dropped', 'SELECT /* a; b */ 1;', ['SELECT   1']],
    ['a block comment leaves the words apart', 'SELECT a/*x*/FROM t;', ['SELECT a FROM t']],
    ['an unclosed comment runs to the end', 'SELECT 1; /* never closed; SELECT 2;', ['SELECT 1']],
    ['a line comment at the very end', 'SELECT 1; -- the end', ['SELECT 1']],
    ['quotes inside a comment do not open text', "-- it's fine\nSELECT 1; SELECT 2;", ['SELECT 1', 'SELECT 2']],
    ['a comment marker inside quotes is text', "SELECT '--x;'; SELECT '/*';", ["SELECT '--x;'", "SELECT '/*'"]],
    [
      'a trigger body keeps its ";"',
      'CREATE TRIGGER t AFTER INSERT ON a BEGIN INSERT INTO b VALUES (1); DELETE FROM c; END;\nSELECT 1;',
      ['CREATE TRIGGER t AFTER INSERT ON a BEGIN INSERT INTO b VALUES (1); DELETE FROM c; END', 'SELECT 1'],
    ],
    [
      'lower-case begin/end count too',
      "create trigger t after update on a begin update b set x = 'end;'; end; select 1",
      ["create trigger t after update on a begin update b set x = 'end;'; end", 'select 1'],
    ],
    [
      'words that merely contain END or BEGIN do not count',
      'CREATE TABLE t (end_date TEXT, begins INTEGER); SELECT 1;',
      ['CREATE TABLE t (end_date TEXT, begins INTEGER)', 'SELECT 1'],
    ],
    [
      'END outside a body changes nothing',
      'SELECT "end" FROM t WHERE x = 1; END; SELECT 2;',
      ['SELECT "end" FROM t WHERE x = 1', 'END', 'SELECT 2'],
    ],
    // A CASE … END inside a trigger body closes the body early: such bodies
    // are written without CASE.
    [
      'CASE … END inside a body cuts it',
      'CREATE TRIGGER t AFTER INSERT ON a BEGIN SELECT CASE WHEN 1 THEN 2 END; SELECT 3; END;',
      ['CREATE TRIGGER t AFTER INSERT ON a BEGIN SELECT CASE WHEN 1 THEN 2 END', 'SELECT 3', 'END'],
    ],
    ['an unclosed quote runs to the end', "SELECT 'abc; SELECT 2", ["SELECT 'abc; SELECT 2"]],
    ['only white space', '  \n\t ', []],
  ])('%s', (_name, script, expected) => {
    expect(splitSqlStatements(script)).toEqual(expected);
  });
});
