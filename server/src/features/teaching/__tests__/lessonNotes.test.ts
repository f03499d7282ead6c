import { DOCUMENT_UPLOADS } from '@qen/contract';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const FIELDS = `id weekNumber content reviewStatus hasOpenFlag attachment { url fileName kind }
  flags { id comment resolved } classSection { id section class { id name } } subject { id name } term { id name }
  teacher { id } schemeOfWorkWeek { id weekNumber }`;
const CREATE = `mutation($input: CreateLessonNoteInput!) { createLessonNote(input: $input) { ${FIELDS} } }`;
const UPDATE = `mutation($input: UpdateLessonNoteInput!) { updateLessonNote(input: $input) { ${FIELDS} } }`;
const DELETE = `mutation($id: ID!) { deleteLessonNote(id: $id) { success message id } }`;
const RESOLVE = `mutation($id: ID!, $flagId: ID!) { resolveLessonNoteFlag(id: $id, flagId: $flagId) { id hasOpenFlag flags { id resolved } } }`;
const FILE = `query($id: ID!) { lessonNoteFile(id: $id) { base64 filename mimeType } }`;
const STATUS = `schemeId status editable note totalWeeks weeks { weekNumber topicTitle objective needsTopic needsObjective editable }`;
const TO_FILL = `query($subject: ID!, $classGrade: Int!, $term: ID!) { schemeWeeksToFill(subject: $subject, classGrade: $classGrade, term: $term) { ${STATUS} } }`;
const FILL = `mutation($input: FillSchemeWeeksInput!) { fillSchemeWeeks(input: $input) { filled skipped { weekNumber reason } status { ${STATUS} } } }`;

type Who = { token: string; id: string };
let h: Harness;
let admin: Who;
let teacher1: Who;
let teacher2: Who;

const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: demo().schoolId, where: [], offset: 0, limit: 10_000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
const messageOf = (answer: { errors?: Array<{ message: string }> }) => answer.errors?.[0]?.message;
/** A term of the demo session that had no lesson notes, so the tests write on empty weeks. */
let quietTerm: string;
const emptyTerm = () => quietTerm;
/** JSS 2 A: teacher1 takes Mathematics there, teacher2 English Language. */
const jss2a = () => demo().classSectionIds[2];

let seq = 0;
async function push(who: Who, change: Record<string, unknown>) {
  const answer = await h.gql(
    pushDoc('syncTeacherLessonNote'),
    {
      input: {
        storeName: 'lesson_notes',
        changes: [{ changeId: `ln-${++seq}`, ...change }],
        auth: { id: who.id, type: 'teacher' },
      },
    },
    who.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data.syncTeacherLessonNote as {
    syncedIds: string[];
    conflicts: Array<{ kind: string; reason: string }>;
    idMappings: Array<{ tempId: string; realId: string }>;
  };
}

async function newNote(who: Who, input: Record<string, unknown>) {
  const answer = await h.gql(
    CREATE,
    { input: { classSection: jss2a(), subject: subjectId('Mathematics'), term: emptyTerm(), ...input } },
    who.token,
  );
  return answer;
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  quietTerm = demo().termIds.find((t) => !live('lesson_notes').some((n) => n.data.termId === t))!;
});
afterAll(() => h.close());

describe('writing lesson notes', () => {
  it('keeps one note per week and one for the whole term, with its class, subject and term spelled out', async () => {
    const term = quietTerm;
    const first = await newNote(teacher1, { term, weekNumber: 2, content: '<p>Fractions</p>' });
    expect(first.errors).toBeUndefined();
    expect(first.data.createLessonNote).toMatchObject({
      weekNumber: 2,
      reviewStatus: 'PENDING',
      hasOpenFlag: false,
      flags: [],
      attachment: null,
      teacher: { id: teacher1.id },
      classSection: { id: jss2a(), section: 'A', class: { name: 'JSS 2' } },
      subject: { name: 'Mathematics' },
    });
    const twin = await newNote(teacher1, { term, weekNumber: 2, content: 'again' });
    expect(messageOf(twin)).toBe('A note for Week 2 of this class, subject and term already exists.');

    expect((await newNote(teacher1, { term, content: 'The whole term' })).errors).toBeUndefined();
    const secondTerm = await newNote(teacher1, { term, weekNumber: null });
    expect(messageOf(secondTerm)).toBe('A note for the whole term of this class, subject and term already exists.');
  });

  it.each([
    [
      'a subject the teacher does not take',
      () => ({ subject: subjectId('French') }),
      'You do not take this subject in this class.',
    ],
    [
      'a class level the teacher does not take',
      () => ({ classSection: demo().classSectionIds[10] }),
      'You do not take this subject in this class.',
    ],
    ['week 0', () => ({ weekNumber: 0 }), 'The week must be a whole number from 1 to 52.'],
    ['a term of no school', () => ({ term: 'aaaaaaaaaaaaaaaaaaaaaaaa' }), 'No term of your school has that id.'],
  ])('refuses %s', async (_, input, message) => {
    expect(messageOf(await newNote(teacher1, { weekNumber: 30, ...input() }))).toBe(message);
  });

  it('sends an approved or returned note back for review when its teacher edits it', async () => {
    const note = (await newNote(teacher1, { weekNumber: 5, content: 'v1' })).data.createLessonNote;
    for (const status of ['APPROVED', 'RETURNED']) {
      const stored = storage().getRecord('lesson_notes', note.id)!;
      storage().putRecord({ ...stored, data: { ...stored.data, reviewStatus: status } });
      const edited = await h.gql(UPDATE, { input: { id: note.id, content: `after ${status}` } }, teacher1.token);
      expect(edited.data.updateLessonNote).toMatchObject({ reviewStatus: 'PENDING', content: `after ${status}` });
    }
    expect(codeOf(await h.gql(UPDATE, { input: { id: note.id, content: 'x' } }, teacher2.token))).toBe('FORBIDDEN');
  });

  it('deletes only a known note, and only for its teacher', async () => {
    const note = (await newNote(teacher1, { weekNumber: 6 })).data.createLessonNote;
    expect(codeOf(await h.gql(DELETE, { id: note.id }, teacher2.token))).toBe('FORBIDDEN');
    expect((await h.gql(DELETE, { id: note.id }, teacher1.token)).data.deleteLessonNote).toEqual({
      success: true,
      message: 'Note deleted',
      id: note.id,
    });
    expect(codeOf(await h.gql(DELETE, { id: note.id }, teacher1.token))).toBe('NOT_FOUND');
  });

  it('fails a save when the test controls say so, saving nothing', async () => {
    await h.faults({ lessonNoteSavesFail: true });
    const before = live('lesson_notes').length;
    expect(messageOf(await newNote(teacher1, { weekNumber: 7 }))).toBe('The note could not be saved. Try again.');
    await h.faults({ lessonNoteSavesFail: false });
    expect(live('lesson_notes')).toHaveLength(before);
  });
});

describe('flags', () => {
  it('turns hasOpenFlag off once the last open flag is resolved, by the teacher or the administrator', async () => {
    const note = (await newNote(teacher1, { weekNumber: 8 })).data.createLessonNote;
    const stored = storage().getRecord('lesson_notes', note.id)!;
    const flags = ['f1', 'f2'].map((id) => ({ id, comment: `Check ${id}`, flaggedBy: 'School', resolved: false }));
    storage().putRecord({ ...stored, data: { ...stored.data, flags, hasOpenFlag: true } });

    const first = await h.gql(RESOLVE, { id: note.id, flagId: 'f1' }, teacher1.token);
    expect(first.data.resolveLessonNoteFlag.hasOpenFlag).toBe(true);
    expect(codeOf(await h.gql(RESOLVE, { id: note.id, flagId: 'f2' }, teacher2.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(RESOLVE, { id: note.id, flagId: 'nope' }, admin.token))).toBe('NOT_FOUND');
    const last = await h.gql(RESOLVE, { id: note.id, flagId: 'f2' }, admin.token);
    expect(last.data.resolveLessonNoteFlag).toMatchObject({
      hasOpenFlag: false,
      flags: [{ resolved: true }, { resolved: true }],
    });
  });
});

describe('the attached file', () => {
  const PDF = new TextEncoder().encode('%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n');

  it('reads back for the note’s teacher and the administrator, and for nobody of another school', async () => {
    const route = DOCUMENT_UPLOADS.lessonNoteFile;
    const form = new FormData();
    form.append(route.field, new Blob([PDF], { type: 'application/pdf' }), 'Week 9.pdf');
    const res = await fetch(`${h.url}${route.path}`, {
      method: 'POST',
      body: form,
      headers: { authorization: `Bearer ${teacher1.token}` },
    });
    const reading = (await res.json()) as { link: string; fileName: string; kind: string };
    expect(reading).toMatchObject({ fileName: 'Week 9.pdf', kind: 'PDF', readable: false, weeks: [] });

    const tempId = `local_${Date.now()}_file`;
    const pushed = await push(teacher1, {
      id: tempId,
      operation: 'create',
      data: {
        teacher: teacher1.id,
        classSection: jss2a(),
        subject: subjectId('Mathematics'),
        term: emptyTerm(),
        weekNumber: 9,
        content: '',
        attachment: JSON.stringify({ url: reading.link, fileName: reading.fileName, kind: reading.kind }),
      },
    });
    expect(pushed.conflicts).toEqual([]);
    const id = pushed.idMappings[0].realId;

    const owner = await h.gql(FILE, { id }, teacher1.token);
    expect(owner.data.lessonNoteFile).toEqual({
      base64: Buffer.from(PDF).toString('base64'),
      filename: 'Week 9.pdf',
      mimeType: 'application/pdf',
    });
    expect((await h.gql(FILE, { id }, admin.token)).data.lessonNoteFile.filename).toBe('Week 9.pdf');
    expect(codeOf(await h.gql(FILE, { id }, teacher2.token))).toBe('FORBIDDEN');
    // A teacher whose token names another school: the school comes from the token alone.
    const stranger = await h.server.services.tokens.issue({
      userId: teacher2.id,
      role: 'teacher',
      schoolId: 'cccccccccccccccccccccccc',
    });
    expect(codeOf(await h.gql(FILE, { id }, stranger.token))).toBe('NOT_FOUND');
  });

  it('refuses a pushed attachment that is not a lesson-note upload of this server', async () => {
    const policy = live('policies').find((p) => typeof p.data.pdfUrl === 'string')!.data.pdfUrl as string;
    const pushed = await push(teacher1, {
      id: `local_${Date.now()}_policy`,
      operation: 'create',
      data: {
        teacher: teacher1.id,
        classSection: jss2a(),
        subject: subjectId('Mathematics'),
        term: emptyTerm(),
        weekNumber: 10,
        attachment: { url: policy, fileName: 'p.pdf', kind: 'PDF' },
      },
    });
    expect(pushed.conflicts).toMatchObject([{ kind: 'REJECTED', reason: 'Attach a file uploaded as a lesson note.' }]);
  });
});

describe('the sync of lesson notes', () => {
  it('pulls only a teacher’s own notes', async () => {
    await newNote(teacher1, { weekNumber: 11 });
    const answer = await h.gql(
      pullDoc('getTeacherLessonNoteChanges', 'id teacher { id }'),
      { input: { storeName: 'lesson_notes', limit: 500 } },
      teacher2.token,
    );
    const items = answer.data.getTeacherLessonNoteChanges.items as Array<{ teacher: { id: string } }>;
    expect(items.length).toBeGreaterThan(0);
    expect(items.every((item) => item.teacher.id === teacher2.id)).toBe(true);
  });

  it('takes a teacher’s offline edit of their own note only, and none of the server’s fields', async () => {
    const note = (await newNote(teacher1, { weekNumber: 12, content: 'v1' })).data.createLessonNote;
    const approving = await push(teacher1, {
      id: note.id,
      operation: 'update',
      data: { reviewStatus: 'APPROVED', content: 'v2' },
    });
    expect(approving.conflicts).toMatchObject([
      { kind: 'REJECTED', reason: 'Only the server sets reviewStatus of this record.' },
    ]);
    const stored = storage().getRecord('lesson_notes', note.id)!;
    storage().putRecord({ ...stored, data: { ...stored.data, reviewStatus: 'APPROVED' } });

    const foreign = await push(teacher2, { id: note.id, operation: 'update', data: { content: 'mine now' } });
    expect(foreign.conflicts).toMatchObject([{ kind: 'REJECTED', reason: 'This record belongs to another teacher.' }]);
    const moving = await push(teacher1, { id: note.id, operation: 'update', data: { weekNumber: 2 } });
    expect(moving.conflicts[0]?.reason).toBe('A note for Week 2 of this class, subject and term already exists.');

    expect((await push(teacher1, { id: note.id, operation: 'update', data: { content: 'v2' } })).conflicts).toEqual([]);
    expect(storage().getRecord('lesson_notes', note.id)!.data).toMatchObject({
      content: 'v2',
      reviewStatus: 'PENDING',
    });
  });
});

describe('filling the scheme of work', () => {
  const currentTerm = () => {
    const session = live('sessions').find((s) => s.data.isActive === true)!;
    return (session.data.termIds as string[])[Number(session.data.currentTerm)];
  };

  it('makes the scheme on first ask and fills only empty topics and objectives, listing the rest', async () => {
    const vars = { subject: subjectId('Mathematics'), classGrade: 1, term: currentTerm() };
    const status = (await h.gql(TO_FILL, vars, teacher1.token)).data.schemeWeeksToFill;
    expect(status).toMatchObject({ status: 'DRAFT', editable: true, note: null });
    expect(status.totalWeeks).toBeGreaterThan(10);
    expect(status.weeks[0]).toEqual({
      weekNumber: 1,
      topicTitle: null,
      objective: null,
      needsTopic: true,
      needsObjective: true,
      editable: true,
    });

    const fill = (weeks: unknown[]) => h.gql(FILL, { input: { ...vars, weeks } }, teacher1.token);
    const first = await fill([
      { weekNumber: 2, topic: 'Fractions', objective: '' },
      { weekNumber: 5, topic: '', objective: 'add fractions <b>fast</b>' },
    ]);
    expect(first.data.fillSchemeWeeks).toMatchObject({ filled: [2, 5], skipped: [] });
    const second = await fill([
      { weekNumber: 2, topic: 'Decimals', objective: 'convert fractions to decimals' },
      { weekNumber: 5, topic: '', objective: 'something else' },
      { weekNumber: 99, topic: 'Far away', objective: '' },
    ]);
    expect(second.data.fillSchemeWeeks.filled).toEqual([2]);
    expect(second.data.fillSchemeWeeks.skipped).toEqual([
      { weekNumber: 5, reason: 'Week 5 already has an objective.' },
      { weekNumber: 99, reason: 'Week 99 is not in this term’s scheme of work.' },
    ]);
    const weeks = second.data.fillSchemeWeeks.status.weeks as Array<Record<string, unknown>>;
    expect(weeks[1]).toMatchObject({ topicTitle: 'Fractions', needsTopic: false, needsObjective: false });
    expect(weeks[1].objective).toBe(
      '<p>By the end of this week, the students should be able to convert fractions to decimals</p>',
    );
    expect(weeks[4].objective).toBe(
      '<p>By the end of this week, the students should be able to add fractions &lt;b&gt;fast&lt;/b&gt;</p>',
    );
    const topic = live('curriculum_topics').find((t) => t.data.title === 'Fractions')!;
    expect(topic.data).toMatchObject({ status: 'PENDING_REVIEW', classGrade: 1, contributedById: teacher1.id });
  });

  it('fills nothing of an approved scheme and says why', async () => {
    const vars = { subject: subjectId('Mathematics'), classGrade: 0, term: currentTerm() };
    const note = 'The scheme of work for this class and term is approved, so it cannot be filled from lesson notes.';
    const status = (await h.gql(TO_FILL, vars, teacher1.token)).data.schemeWeeksToFill;
    expect(status).toMatchObject({ status: 'APPROVED', editable: false, note });
    const answer = await h.gql(
      FILL,
      { input: { ...vars, weeks: [{ weekNumber: 3, topic: 'New', objective: 'x' }] } },
      teacher1.token,
    );
    expect(answer.data.fillSchemeWeeks).toMatchObject({ filled: [], skipped: [{ weekNumber: 3, reason: note }] });
  });

  it('is only for a teacher of the subject at that level', async () => {
    const vars = { subject: subjectId('Mathematics'), classGrade: 4, term: currentTerm() };
    expect(codeOf(await h.gql(TO_FILL, vars, teacher1.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(TO_FILL, { ...vars, classGrade: 1 }, admin.token))).toBe('FORBIDDEN');
  });
});
