import { describe, expect, it } from 'vitest';
import {
  classTeacherCandidates,
  groupSections,
  ledSections,
  orderClasses,
  sectionBadge,
  sectionEditPlan,
  sectionEditToast,
  sectionTeacherId,
} from './classList';

describe('orderClasses', () => {
  it('lists retired classes after active ones whatever their level, each by level', () => {
    const ordered = orderClasses([
      { id: 'ss3-old', classNum: 5, status: 'RETIRED' },
      { id: 'jss2', classNum: 1, status: 'ACTIVE' },
      { id: 'jss1-old', classNum: 0, status: 'RETIRED' },
      { id: 'nolevel' },
      { id: 'ss1', classNum: 3 },
    ]);
    expect(ordered.map((c) => c.id)).toEqual(['nolevel', 'jss2', 'ss1', 'jss1-old', 'ss3-old']);
  });
});

describe('sections', () => {
  it('groups by class and orders by section text', () => {
    const groups = groupSections([
      { id: '3', classId: 'a', section: 'C' },
      { id: '1', class: { id: 'a' }, section: 'A' },
      { id: '2', classId: 'b', section: 'B' },
      { id: '4', section: 'orphan' },
    ]);
    expect([...groups.entries()].map(([k, v]) => [k, v.map((s) => s.id)])).toEqual([
      ['a', ['1', '3']],
      ['b', ['2']],
    ]);
  });

  it.each([
    [{ id: 's', classTeacherId: 't1', classTeacher: { id: 't2' } }, 't1'],
    [{ id: 's', classTeacher: { id: 't2' } }, 't2'],
    [{ id: 's' }, null],
  ])('the class teacher of %j is %s', (section, id) => {
    expect(sectionTeacherId(section)).toBe(id);
  });

  it('labels the section each teacher leads with its class in title case, short names in capitals', () => {
    const led = ledSections(
      [
        { id: 's1', classId: 'c1', section: 'A', classTeacherId: 't1' },
        { id: 's2', classId: 'c2', section: 'B', classTeacher: { id: 't2' } },
        { id: 's3', classId: 'c2', section: 'C' },
      ],
      new Map([
        ['c1', 'jss1'],
        ['c2', 'senior secondary 2'],
      ]),
    );
    expect(Object.fromEntries(led)).toEqual({
      t1: { sectionId: 's1', label: 'JSS1 A' },
      t2: { sectionId: 's2', label: 'Senior Secondary 2 B' },
    });
  });
});

describe('sectionEditPlan', () => {
  const section = { id: 's', section: 'a', classTeacherId: 't1' };
  it.each([
    ['"a" → "A", same teacher', 'A', 't1', { rename: null, teacher: null }],
    ['"a" → " a ", same teacher', ' a ', 't1', { rename: null, teacher: null }],
    ['"a" → "A", another teacher', 'A', 't2', { rename: null, teacher: { id: 't2' } }],
    ['"a" → "B"', 'B ', 't1', { rename: 'B', teacher: null }],
    ['teacher removed', 'a', null, { rename: null, teacher: { id: null } }],
    ['a blank entry renames nothing', '  ', 't1', { rename: null, teacher: null }],
  ])('%s', (_case, entry, teacher, plan) => {
    expect(sectionEditPlan(section, entry, teacher)).toEqual(plan);
  });

  it('says what changed', () => {
    expect(sectionEditToast('a', 'B', 'Mr Musa Ibrahim')).toBe(
      'Section a: renamed to B, class teacher is now Mr Musa Ibrahim',
    );
    expect(sectionEditToast('a', null, null)).toBe('Section a: class teacher removed');
    expect(sectionEditToast('a', 'B', undefined)).toBe('Section a: renamed to B');
  });

  it.each([
    ['gold', 'GOL'],
    ['  b ', 'B'],
    ['', '—'],
  ])('the badge of %j is %s', (entry, badge) => {
    expect(sectionBadge(entry)).toBe(badge);
  });
});

describe('classTeacherCandidates', () => {
  it('leaves out deleted, disapproved and inactive teachers and sorts by name', () => {
    const candidates = classTeacherCandidates([
      { id: '1', firstName: 'zara', lastName: 'b' },
      { id: '2', firstName: 'ade', lastName: 'c', status: 'DISAPPROVED' },
      { id: '3', firstName: 'bola', lastName: 'd', isActive: 0 },
      { id: '4', firstName: 'chi', lastName: 'e', isActive: false },
      { id: '5', firstName: 'dayo', lastName: 'f', _deleted: 1 },
      { id: '6', firstName: 'amaka', lastName: 'g', status: 'PENDING' },
    ]);
    expect(candidates.map((t) => t.id)).toEqual(['6', '1']);
  });
});
