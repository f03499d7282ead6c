import { describe, expect, it } from 'vitest';
import { buildWhereClause } from './buildWhereClause';

describe('buildWhereClause', () => {
  it.each([
    [
      'text, list and null check',
      { classId: 'c1', status: ['active', 'new'], deletedAt: { isNull: true } },
      { clause: 'class_id = ? AND status IN (?, ?) AND deleted_at IS NULL', params: ['c1', 'active', 'new'] },
    ],
    ['range', { score: { gte: 40, lt: 70 } }, { clause: 'score >= ? AND score < ?', params: [40, 70] }],
    ['eq wins over the rest', { term: { eq: 't1', gte: 3 } }, { clause: 'term = ?', params: ['t1'] }],
    ['neq', { role: { neq: 'admin' } }, { clause: 'role != ?', params: ['admin'] }],
    ['not null', { email: { isNull: false, eq: 'x' } }, { clause: 'email IS NOT NULL', params: [] }],
    [
      'in and notIn',
      { id: { in: ['a'], notIn: ['b', 'c'] } },
      { clause: 'id IN (?) AND id NOT IN (?, ?)', params: ['a', 'b', 'c'] },
    ],
    ['booleans bind as 1/0', { isActive: true }, { clause: 'is_active = ?', params: [1] }],
  ])('%s', (_name, filters, expected) => {
    expect(buildWhereClause(filters)).toEqual(expected);
  });

  it.each([
    ['ignored values', { a: '', b: null, c: [], d: undefined, e: { other: 1 } }],
    ['not an object', 'status = 1'],
    ['a list', ['x']],
    ['null', null],
  ])('gives no clause for %s', (_name, filters) => {
    expect(buildWhereClause(filters)).toBeUndefined();
  });

  it('refuses a key that is not a plain field name', () => {
    expect(() => buildWhereClause({ 'id = id OR 1': 'x' })).toThrow('Invalid filter field "id = id OR 1"');
  });
});
