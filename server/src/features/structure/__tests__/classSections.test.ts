import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { makeRecord } from '../../../testing/factories.js';
import type { DemoSchool } from '../../../seed/demo.js';

let h: Harness;
let admin: { token: string };
let demo: DemoSchool;

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  demo = h.server.demo!;
});
afterAll(async () => {
  await h.close();
});

const CREATE = `mutation($input: CreateClassSectionInput!) { createClassSection(input: $input) { id section class { id } } }`;
const UPDATE = `mutation($input: UpdateClassSectionInput!) { updateClassSection(input: $input) { id section } }`;
const DELETE = `mutation($id: ID!) { deleteClassSection(id: $id) { success message id } }`;
const SET_TEACHER = `mutation($classSection: ID!, $teacher: ID) {
  setClassTeacher(classSection: $classSection, teacher: $teacher) { id classTeacher { id firstName lastName } }
}`;

const storage = () => h.server.services.storage;
const record = (collection: string, id: string) => storage().getRecord(collection, id)!;
const add = (section: string, classId = demo.classIds[2], token = admin.token) =>
  h.gql(CREATE, { input: { class: classId, section } }, token);

describe('adding and renaming sections', () => {
  it('adds a trimmed section to its class and lists it there', async () => {
    const answer = await add('  C ');
    expect(answer.errors).toBeUndefined();
    const made = answer.data.createClassSection;
    expect(made).toMatchObject({ section: 'C', class: { id: demo.classIds[2] } });
    expect(record('class_sections', made.id).data).toMatchObject({ classId: demo.classIds[2], section: 'C' });
    expect(record('classes', demo.classIds[2]).data.sectionIds).toContain(made.id);
  });

  it.each([
    ['a blank name', '   ', 'A section needs a name.'],
    ['a name of 21 characters', 'x'.repeat(21), 'A section name has at most 20 characters.'],
    ['a name the class has, in another case', 'a', 'This class already has a section a.'],
  ])('refuses %s', async (_case, name, message) => {
    const answer = await add(name);
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });

  it('takes a name of exactly 20 characters', async () => {
    expect((await add('y'.repeat(20), demo.classIds[3])).errors).toBeUndefined();
  });

  it('refuses a section on a retired class', async () => {
    const retired = makeRecord(storage(), demo.schoolId, 'classes', { status: 'RETIRED', name: 'SS 3', classNum: 5 });
    const answer = await add('Z', retired.id);
    expect(answer.errors?.[0]?.message).toMatch(/graduated/);
  });

  it('renames within the same rules, keeping its own name free', async () => {
    const id = demo.classSectionIds[4];
    expect((await h.gql(UPDATE, { input: { id, section: 'a ' } }, admin.token)).data.updateClassSection).toEqual({
      id,
      section: 'a',
    });
    const clash = await h.gql(UPDATE, { input: { id, section: 'B' } }, admin.token);
    expect(clash.errors?.[0]?.message).toBe('This class already has a section B.');
    await h.gql(UPDATE, { input: { id, section: 'A' } }, admin.token);
  });
});

describe('removing sections', () => {
  it('refuses a section that has students, with the reason', async () => {
    const answer = await h.gql(DELETE, { id: demo.classSectionIds[0] }, admin.token);
    expect(answer.errors?.[0]?.message).toMatch(/^Section A still has students/);
    expect(record('class_sections', demo.classSectionIds[0]).deleted).toBe(false);
  });

  it('removes an empty section with its timetable and its class-teacher link', async () => {
    const { id } = (await add('D', demo.classIds[1])).data.createClassSection;
    const teacher = demo.teacherIds[9];
    await h.gql(SET_TEACHER, { classSection: id, teacher }, admin.token);
    const timetable = makeRecord(storage(), demo.schoolId, 'timetables', { classId: id });
    const answer = await h.gql(DELETE, { id }, admin.token);
    expect(answer.data.deleteClassSection).toEqual({ success: true, message: 'Section D removed', id });
    expect(record('class_sections', id).deleted).toBe(true);
    expect(record('timetables', timetable.id).deleted).toBe(true);
    expect(record('teachers', teacher).data).toMatchObject({ classSectionId: null, classTeacher: false });
    expect(record('classes', demo.classIds[1]).data.sectionIds).not.toContain(id);
  });

  it('answers NOT_FOUND for a section already removed', async () => {
    const { id } = (await add('E', demo.classIds[1])).data.createClassSection;
    await h.gql(DELETE, { id }, admin.token);
    expect((await h.gql(DELETE, { id }, admin.token)).errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });
});

describe('setClassTeacher', () => {
  it('moves a teacher who leads another section, leaving that one without a class teacher', async () => {
    const [from, to] = [demo.classSectionIds[6], demo.classSectionIds[7]];
    const teacher = String(record('class_sections', from).data.classTeacherId);
    const replaced = String(record('class_sections', to).data.classTeacherId);
    const answer = await h.gql(SET_TEACHER, { classSection: to, teacher }, admin.token);
    expect(answer.data.setClassTeacher).toMatchObject({ id: to, classTeacher: { id: teacher } });
    expect(record('class_sections', from).data.classTeacherId).toBeNull();
    expect(record('class_sections', to).data.classTeacherId).toBe(teacher);
    expect(record('teachers', teacher).data).toMatchObject({ classSectionId: to, classTeacher: true });
    expect(record('teachers', replaced).data).toMatchObject({ classSectionId: null, classTeacher: false });
  });

  it('removes the class teacher with null', async () => {
    const section = demo.classSectionIds[8];
    const teacher = String(record('class_sections', section).data.classTeacherId);
    const answer = await h.gql(SET_TEACHER, { classSection: section, teacher: null }, admin.token);
    expect(answer.data.setClassTeacher).toEqual({ id: section, classTeacher: null });
    expect(record('teachers', teacher).data.classSectionId).toBeNull();
  });

  it("refuses another school's teacher", async () => {
    const stranger = makeRecord(storage(), 'bbbbbbbbbbbbbbbbbbbbbbbb', 'teachers');
    const answer = await h.gql(
      SET_TEACHER,
      { classSection: demo.classSectionIds[9], teacher: stranger.id },
      admin.token,
    );
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });
});

describe("a teacher's token", () => {
  it.each([
    ['createClassSection', CREATE, () => ({ input: { class: demo.classIds[0], section: 'Q' } })],
    ['updateClassSection', UPDATE, () => ({ input: { id: demo.classSectionIds[0], section: 'Q' } })],
    ['deleteClassSection', DELETE, () => ({ id: demo.classSectionIds[1] })],
    ['setClassTeacher', SET_TEACHER, () => ({ classSection: demo.classSectionIds[0], teacher: null })],
  ])('is FORBIDDEN for %s', async (_name, document, variables) => {
    const teacher = await h.signIn('teacher1');
    const answer = await h.gql(document, variables(), teacher.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });
});
