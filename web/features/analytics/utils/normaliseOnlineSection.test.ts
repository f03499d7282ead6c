import { describe, expect, it } from 'vitest';
import { myPersonRoute } from '../components/MyAnalytics';
import { adminPersonRoute, normaliseOnlineSection, type ServerSection } from './normaliseOnlineSection';

const section: ServerSection = {
  key: 'learning',
  title: 'Learning',
  note: null,
  tiles: [{ label: 'Lessons', value: '3', hint: null, tone: null, detail: 'learners' }],
  bests: [
    { label: 'Top', name: 'Ada', value: '9', tone: 'best', studentId: 's1', teacherId: null, staffId: null },
    { label: 'Busy', name: 'Mr Obi', value: '4', tone: 'worst', studentId: null, teacherId: 't1', staffId: null },
    { label: 'Nobody', name: '', value: '0', tone: 'best' },
  ],
  charts: [
    { type: 'bar', title: 'By week', labels: ['W1'], series: [{ label: 'Lessons', data: [3] }] },
    { type: 'doughnut', title: 'Empty', labels: [], series: [] },
    { type: 'line', title: 'No labels', labels: null, series: null },
  ],
  details: [
    {
      key: 'learners',
      title: 'Learners',
      columns: [{ key: 'student', label: 'Student', align: null }],
      rows: [{ student: 'Ada', studentId: 's1' }, { student: 'Unknown' }],
    },
  ],
};

describe('normaliseOnlineSection', () => {
  it('adds the route, links people for the administrator and maps the details by key', () => {
    const done = normaliseOnlineSection(section, {
      route: '/admin/curriculum/learning-content',
      routeLabel: 'Open Learning Centre',
      personRoute: adminPersonRoute,
    });
    expect(done).toMatchObject({ route: '/admin/curriculum/learning-content', routeLabel: 'Open Learning Centre' });
    expect(done.tiles).toEqual([{ label: 'Lessons', value: '3', detail: 'learners' }]);
    expect(done.bests?.map((b) => b?.to)).toEqual(['/admin/students/s1', '/admin/staff/teachers/t1']);
    expect(done.charts?.map((c) => c?.title)).toEqual(['By week']);
    expect(done.details.learners.columns).toEqual([{ key: 'student', label: 'Student' }]);
    expect(done.details.learners.rows.map((r) => r.to)).toEqual(['/admin/students/s1', undefined]);
  });

  it.each([
    ['a teacher', myPersonRoute('teacher'), '/teacher/students/s1'],
    ['non-teaching staff', myPersonRoute('staff'), undefined],
  ])('links a row with a student for %s: %s', (_, personRoute, to) => {
    const done = normaliseOnlineSection(section, { personRoute });
    expect(done.details.learners.rows[0].to).toBe(to);
    expect(done.route).toBeUndefined();
  });

  it('treats missing lists as empty', () => {
    const done = normaliseOnlineSection({ key: 'x', title: 'X' }, { personRoute: adminPersonRoute });
    expect(done).toMatchObject({ tiles: [], bests: [], charts: [], details: {} });
  });
});
