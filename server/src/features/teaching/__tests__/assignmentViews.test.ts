import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pullDoc, startHarness, type Harness } from '../../../testing/harness.js';

const HARD_DELETE = `mutation($id: ID!) { hardDeleteAssignment(id: $id) { success message } }`;
const CLASS_DAY = `query($input: AssignmentQueryInput!) { classAssignments(input: $input) {
  total page limit hasMore items { id title status dueDate class { id section } subject { id name } } } }`;

type Who = { token: string; id: string };
let h: Harness;
let admin: Who;
let teacher1: Who;
let teacher2: Who;

const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;

// A section no demo assignment is due in on these days, far from today.
const DAY = '2031-03-10';
const sectionOf = (who: Who) => String(storage().getRecord('teachers', who.id)?.data.classSectionId);

function assignment(fields: Record<string, unknown>) {
  return makeRecord(storage(), demo().schoolId, 'assignments', {
    title: 'Work',
    teacherId: teacher2.id,
    subjectId: demo().subjectIds[1],
    termId: demo().termIds[0],
    status: 'PUBLISHED',
    submissions: [],
    gradeEntries: [],
    ...fields,
  });
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(() => h.close());

describe('the demo school', () => {
  it('gives every section work due over the last and next two weeks: overdue, due today and graded', () => {
    const all = storage().listLive({
      collection: 'assignments',
      schoolId: demo().schoolId,
      where: [],
      offset: 0,
      limit: 10_000,
    }).items;
    const today = new Date().toISOString().slice(0, 10);
    for (const section of demo().classSectionIds) {
      const own = all.filter((a) => a.data.classId === section).map((a) => a.data as Record<string, any>);
      const days = own.map((a) => (Date.parse(a.dueDate) - Date.now()) / 86_400_000);
      expect(days.some((d) => d < -7 && d > -15) && days.some((d) => d > 7 && d < 15)).toBe(true);
      expect(own.some((a) => a.status === 'PUBLISHED' && a.isOverdue === true)).toBe(true);
      expect(own.some((a) => String(a.dueDate).startsWith(today))).toBe(true);
      expect(own.some((a) => a.isGraded === true && a.gradeEntries.length > 0)).toBe(true);
    }
  });
});

describe('the permanent delete', () => {
  it('is the administrator’s alone', async () => {
    const a = assignment({ classId: demo().classSectionIds[3], teacherId: teacher1.id });
    const answer = await h.gql(HARD_DELETE, { id: a.id }, teacher1.token);
    expect(codeOf(answer)).toBe('FORBIDDEN');
    expect(storage().getRecord('assignments', a.id)?.deleted).toBe(false);
  });

  it('removes the record and the next pull carries the deletion', async () => {
    const a = assignment({ classId: demo().classSectionIds[3] });
    const since = new Date(Date.now() - 1000).toISOString();
    const answer = await h.gql(HARD_DELETE, { id: a.id }, admin.token);
    expect(answer.data.hardDeleteAssignment).toEqual({ success: true, message: 'Assignment permanently deleted.' });
    expect(storage().getRecord('assignments', a.id)?.deleted).toBe(true);
    const pulled = await h.gql(
      pullDoc('getAssignmentChanges'),
      { input: { storeName: 'assignments', since, limit: 500 } },
      admin.token,
    );
    expect(pulled.errors).toBeUndefined();
    const items = pulled.data.getAssignmentChanges.items as Array<{ id: string; _deleted?: boolean }>;
    expect(items.find((i) => i.id === a.id)).toMatchObject({ _deleted: true });
    expect(codeOf(await h.gql(HARD_DELETE, { id: a.id }, admin.token))).toBe('NOT_FOUND');
  });
});

describe('a class section’s assignments around a day', () => {
  let ids: Record<string, string>;
  beforeAll(() => {
    const classId = sectionOf(teacher1);
    const at = (text: string) => new Date(text).toISOString();
    ids = {
      early: assignment({ classId, title: 'Day before, late UTC', dueDate: at('2031-03-09T23:30:00Z') }).id,
      noon: assignment({ classId, title: 'Noon', dueDate: at('2031-03-10T12:00:00Z') }).id,
      maths: assignment({
        classId,
        title: 'Maths',
        subjectId: demo().subjectIds[0],
        dueDate: at('2031-03-10T08:00:00Z'),
      }).id,
      lateNext: assignment({ classId, title: 'Next day, Kiritimati', dueDate: at('2031-03-11T23:00:00Z') }).id,
      tooEarly: assignment({ classId, title: 'Two days before', dueDate: at('2031-03-08T20:00:00Z') }).id,
      tooLate: assignment({ classId, title: 'Two days after', dueDate: at('2031-03-12T01:00:00Z') }).id,
      draft: assignment({
        classId,
        title: 'Another teacher’s draft',
        status: 'DRAFT',
        dueDate: at('2031-03-10T09:00:00Z'),
      }).id,
      other: assignment({
        classId: demo().classSectionIds[5],
        title: 'Other class',
        dueDate: at('2031-03-10T10:00:00Z'),
      }).id,
    };
  });
  const titlesOf = (answer: any) => answer.data.classAssignments.items.map((i: { id: string }) => i.id);

  it.each([
    ['the administrator, every status', () => admin, {}, ['early', 'maths', 'draft', 'noon', 'lateNext']],
    ['the class teacher, no other teacher’s draft', () => teacher1, {}, ['early', 'maths', 'noon', 'lateNext']],
    ['one subject', () => admin, { subject: 'maths' }, ['maths']],
  ])('answers %s, soonest due first', async (_, who, extra, expected) => {
    const input = {
      class: sectionOf(teacher1),
      dueDate: DAY,
      limit: 200,
      page: 1,
      ...('subject' in extra ? { subject: demo().subjectIds[0] } : {}),
    };
    const answer = await h.gql(CLASS_DAY, { input }, who().token);
    expect(answer.errors).toBeUndefined();
    expect(titlesOf(answer)).toEqual(expected.map((k) => ids[k]));
    expect(answer.data.classAssignments.items[0].class.id).toBe(sectionOf(teacher1));
  });

  it('pages with limit and page', async () => {
    const input = { class: sectionOf(teacher1), dueDate: DAY, limit: 2, page: 2 };
    const answer = await h.gql(CLASS_DAY, { input }, admin.token);
    expect(answer.data.classAssignments).toMatchObject({ total: 5, page: 2, limit: 2, hasMore: true });
    expect(titlesOf(answer)).toEqual([ids.draft, ids.noon]);
  });

  it('shows a teacher who does not lead the section only their own work there', async () => {
    const own = assignment({
      classId: sectionOf(teacher1),
      teacherId: teacher2.id,
      title: 'Mine',
      status: 'DRAFT',
      dueDate: new Date('2031-03-10T10:00:00Z').toISOString(),
    });
    const input = { class: sectionOf(teacher1), dueDate: DAY };
    const mine = await h.gql(CLASS_DAY, { input }, teacher2.token);
    expect(titlesOf(mine)).toContain(own.id);
    const other = await h.gql(CLASS_DAY, { input: { class: sectionOf(teacher1), dueDate: DAY } }, teacher2.token);
    expect(
      titlesOf(other).every((id: string) => storage().getRecord('assignments', id)?.data.teacherId === teacher2.id),
    ).toBe(true);
  });

  it.each([
    ['a day that does not read', { dueDate: '2031-02-30' }, 'BAD_USER_INPUT'],
    ['a section of no school', { class: 'nope' }, 'NOT_FOUND'],
  ])('refuses %s', async (_, change, code) => {
    const input = { class: sectionOf(teacher1), dueDate: DAY, ...change };
    expect(codeOf(await h.gql(CLASS_DAY, { input }, admin.token))).toBe(code);
  });
});
