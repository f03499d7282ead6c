import { expect, it } from 'vitest';
import { SqlError } from '../sqlBridge';
import { isToleratedSchemaFailure } from './runSchemaScript';

it.each([
  ['CREATE TABLE t (a)', 'table t already exists (code 1)', true],
  ['ALTER TABLE t ADD COLUMN a TEXT', 'duplicate column name: a (code 1)', true],
  ['CREATE INDEX IF NOT EXISTS i ON gone (a)', 'no such table: main.gone (code 1)', true],
  ['  create index if not exists i on t (gone)', 'no such column: gone (code 1)', true],
  ['CREATE INDEX i ON gone (a)', 'no such table: main.gone (code 1)', false],
  ['DROP VIEW v', 'database schema has changed (code 17)', true],
  ['INSERT INTO t VALUES (1)', 'UNIQUE constraint failed: t.a (code 19)', false],
  ['INSERT INTO t VALUES (1)', 'no such table: t (code 1)', false],
])('%s failing with "%s": tolerated %s', (statement, message, tolerated) => {
  expect(isToleratedSchemaFailure(statement, new SqlError(message))).toBe(tolerated);
});

it('reads the message of a plain rejection text as well', () => {
  expect(isToleratedSchemaFailure('CREATE TABLE t (a)', 'table t already exists')).toBe(true);
});
