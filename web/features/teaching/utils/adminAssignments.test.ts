// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { printHtml } from '@/core/ui/print';
import type { Assignment } from '../types';
import {
  NO_FILTERS,
  assignmentsCsv,
  assignmentsReport,
  barWidth,
  classOptionsOf,
  csvFileName,
  filterClause,
  orderOf,
  subjectLabel,
  teacherLabel,
} from './adminAssignments';

const row = (over: Partial<Assignment> = {}): Assignment => ({
  id: 'a1',
  title: 'Fractions',
  assignmentType: 'HOMEWORK',
  status: 'PUBLISHED',
  dueDate: '2031-03-10T23:30:00.000Z',
  totalPoints: 20,
  subject: { id: 's1', name: 'Mathematics' },
  teacher: { id: 't1', firstName: 'Grace', lastName: 'Adebayo' },
  class: { id: 'c1', section: 'A', class: { name: 'jss 1' } },
  term: { id: 'x', name: 'First Term' },
  ...over,
});

describe('the table read', () => {
  it.each([
    ['no school and no filter', null, {}, null],
    ['the school alone', 'sch', {}, { clause: 'school_id = ?', params: ['sch'] }],
    [
      'every filter, in order',
      'sch',
      {
        status: 'DRAFT',
        teacherId: 't',
        subjectId: 's',
        classId: 'c',
        termId: 'x',
        dueFrom: '2031-03-01',
        dueTo: '2031-03-10',
      },
      {
        clause:
          'school_id = ? AND status = ? AND teacher_id = ? AND subject_id = ? AND class_id = ? AND term_id = ? AND due_date >= ? AND due_date <= ?',
        params: ['sch', 'DRAFT', 't', 's', 'c', 'x', '2031-03-01', '2031-03-10'],
      },
    ],
  ])('%s', (_, school, filters, expected) => {
    expect(filterClause(school, { ...NO_FILTERS, ...filters })).toEqual(expected);
  });

  it.each([
    ['Newest first', 'updated_at DESC'],
    ['Oldest first', 'updated_at ASC'],
    ['Due date ↑', 'due_date ASC'],
    ['Due date ↓', 'due_date DESC'],
    ['Title A→Z', 'title ASC'],
    ['something else', 'updated_at DESC'],
  ])('sorts "%s" by %s', (label, order) => {
    expect(orderOf(label)).toBe(order);
  });
});

describe('the analytics', () => {
  it.each([
    [5, 10, 50],
    [10, 10, 100],
    [1, 3, 33],
    [2, 3, 67],
    [4, 0, 100], // the largest count is taken as at least 1, and no bar runs past the panel
    [0, 0, 0],
  ])('a count of %i against %i is %i%% wide', (count, largest, width) => {
    expect(barWidth(count, largest)).toBe(width);
  });

  it.each([
    ['a known teacher by name', 't1', 'Grace Adebayo'],
    ['a teacher missing from the local store by id', 'gone', 'gone'],
    ['no teacher at all', null, 'Unknown'],
  ])('labels %s', (_, id, label) => {
    expect(teacherLabel(id, [{ id: 't1', firstName: 'Grace', lastName: 'Adebayo' }])).toBe(label);
  });

  it('labels subjects by name, else id, else "Unknown"', () => {
    const subjects = [{ id: 's1', name: 'Mathematics' }];
    expect([subjectLabel('s1', subjects), subjectLabel('s9', subjects), subjectLabel(null, subjects)]).toEqual([
      'Mathematics',
      's9',
      'Unknown',
    ]);
  });
});

describe('the class choices', () => {
  it('puts active classes first by level, graduated ones last, reading a class kept as JSON text', () => {
    const options = classOptionsOf([
      { id: 'old', section: 'A', class: JSON.stringify({ name: 'ss 3', classNum: 12, status: 'RETIRED' }) },
      { id: 'b', section: 'B', class: { name: 'jss 2', classNum: 8 } },
      { id: 'a', section: 'A', class: { name: 'jss 2', classNum: 8 } },
      { id: 'low', section: 'A', class: { name: 'primary one', classNum: 1 } },
      { id: 'none', section: 'Z', class: null },
    ]);
    expect(options.map((o) => [o.id, o.label])).toEqual([
      ['none', 'CLASS Z'],
      ['low', 'Primary One A'],
      ['a', 'JSS 2 A'],
      ['b', 'JSS 2 B'],
      ['old', 'SS 3 A (graduated)'],
    ]);
  });
});

describe('the CSV file', () => {
  it('writes 60 rows, every cell quoted, quotes doubled, formulas guarded and negative numbers kept', () => {
    const rows = Array.from({ length: 60 }, (_, i) => row({ id: `a${i}`, title: `Work ${i}` }));
    rows[0] = row({ title: 'The "best" essay', averageScore: -12 });
    rows[1] = row({ title: '=1+1', dueDate: null, teacher: null, submissionCount: null });
    rows[2] = row({ title: '=HYPERLINK("http://x","y")' });
    const lines = assignmentsCsv(rows).split('\n');
    expect(lines).toHaveLength(61);
    expect(lines[0]).toBe(
      '"Title","Type","Status","Subject","Teacher","Class","Term","Due Date","Total Points","Submissions","Graded","Avg Score (%)"',
    );
    expect(lines[1]).toBe(
      '"The ""best"" essay","HOMEWORK","PUBLISHED","Mathematics","Grace Adebayo","JSS 1 A","First Term","2031-03-10","20","0","0","-12"',
    );
    expect(lines[2]).toBe('"\'=1+1","HOMEWORK","PUBLISHED","Mathematics","","JSS 1 A","First Term","","20","0","0",""');
    expect(lines[3].startsWith('"\'=HYPERLINK(""http://x"",""y"")"')).toBe(true);
  });

  it('is named by the UTC date', () => {
    expect(csvFileName(new Date('2031-03-10T23:30:00-05:00'))).toBe('assignments_2031-03-11.csv');
  });
});

describe('the printed report', () => {
  it('escapes every value written into the page and prints it in a frame', async () => {
    const title = '<script>alert("x")</script> & "quotes"';
    const page = assignmentsReport([row({ title, teacher: { id: 't', firstName: '<b>Ann</b>' } })], 'A & B <School>');
    const text = page.toString();
    expect(text).not.toContain('<script>');
    expect(text).not.toContain('<b>Ann');
    expect(text).toContain('&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &quot;quotes&quot;');
    expect(text).toContain('<title>Assignments Report — A &amp; B &lt;School&gt;</title>');
    expect(text).toContain('Powered by mirevaldTanso');

    vi.useFakeTimers();
    try {
      const printed: string[] = [];
      const host = document.createElement('div');
      document.body.appendChild(host);
      const done = printHtml(page, {
        host,
        print: (w) => printed.push(w.document.documentElement.outerHTML),
      });
      await vi.advanceTimersByTimeAsync(400);
      expect(printed).toHaveLength(1);
      expect(printed[0]).toContain('&lt;script&gt;');
      expect(host.querySelector('iframe')).not.toBeNull();
      await vi.advanceTimersByTimeAsync(1000);
      await done;
      expect(host.querySelector('iframe')).toBeNull();
      host.remove();
    } finally {
      vi.useRealTimers();
    }
  });

  it('says "School" without a school name and dashes for what is missing', () => {
    const text = assignmentsReport([row({ subject: null, dueDate: null, totalPoints: null })], null).toString();
    expect(text).toContain('School — Assignments Report');
    expect(text.match(/<td>—<\/td>/g)?.length).toBe(4);
  });
});
