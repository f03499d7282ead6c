/**
 * The large school: the demo school grown to the size of a big secondary school, so that a person
 * (or a benchmark) can try the suite at scale. It runs after the demo school and everything the
 * server seeds beside it, and leaves what the demo made as it was: more sections in every class,
 * students in them, teachers and non-teaching staff without sign-ins, a year of registers for every
 * section, weekly grades, fees, lesson notes and library loans. New people are clones of demo
 * records with identities of their own, so every screen finds the fields it reads; the demo
 * accounts sign in as before. It draws from a seeded random of its own, so it is the same at every
 * seeding.
 */
import type { DemoSchool } from './demo.js';
import { BOYS, FAMILIES, GIRLS, RELATIONS, STREETS } from './demo.js';
import { seedDemoAttendanceRegister } from './demoAttendanceRegister.js';
import { seedDemoGradeHistory, type DemoHistoryTerm } from './demoGradeHistory.js';
import { DEMO_HOUSES } from './demoStudents.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { DAY_MS, seededRandom } from '@qen/contract';

/** How large the school grows: totals, the demo's own people and sections included. */
export interface LargeSchoolSize {
  sections: number;
  students: number;
  teachers: number;
  nonTeachingStaff: number;
  /** How far back the registers go. */
  registerDays: number;
}

export const LARGE_SCHOOL: LargeSchoolSize = {
  sections: 40,
  students: 1500,
  teachers: 64,
  nonTeachingStaff: 16,
  registerDays: 365,
};

export interface LargeSchoolSummary {
  /** The sections, students, teachers and staff added to the demo's. */
  sectionIds: string[];
  studentIds: string[];
  teacherIds: string[];
  staffIds: string[];
  /** The school's live records by collection once grown. */
  counts: Record<string, number>;
  /** The size of the school's record data, in bytes of JSON. */
  bytes: number;
  ms: number;
}

const LARGE_SEED = 20250115;
/** The subjects of the weekly grades, as the demo's history uses them. */
const HISTORY_SUBJECTS = ['Mathematics', 'English Language', 'Basic Science', 'Social Studies'];
/** Students per call of the grade history, which lifts each student's level by their place in the call. */
const HISTORY_GROUP = 5;
/** Every how many new students borrows a book, and every how many new teachers. */
const STUDENT_LOAN_EVERY = 8;
const TEACHER_LOAN_EVERY = 4;

type Data = Record<string, unknown>;

/** A record's data without the fields the store stamps, ready to be written under a new id. */
function copyOf(record: StoredRecord): Data {
  const { id: _id, createdAt: _created, updatedAt: _updated, ...rest } = structuredClone(record.data);
  return rest;
}

/** `value` with every string that `ids` maps replaced by its mapping, at any depth. */
function remap(value: unknown, ids: ReadonlyMap<string, string>): unknown {
  if (typeof value === 'string') return ids.get(value) ?? value;
  if (Array.isArray(value)) return value.map((item) => remap(item, ids));
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, remap(item, ids)]));
  }
  return value;
}

/** The student a record belongs to, in either of the shapes the collections use. */
const studentOf = (data: Data): unknown => data.studentId ?? (data.student as { id?: unknown } | undefined)?.id;

/**
 * Grows the demo school `demo` in `storage` to `size` and answers what it added. Throws when the
 * demo school is not in the store.
 */
export function seedLargeSchool(
  storage: Storage,
  demo: DemoSchool,
  size: LargeSchoolSize = LARGE_SCHOOL,
  today = new Date(),
): LargeSchoolSummary {
  const started = performance.now();
  const random = seededRandom(LARGE_SEED);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  const digits = (n: number) => Array.from({ length: n }, () => Math.floor(random() * 10)).join('');
  const { schoolId } = demo;
  const put = (collection: string, data: Data, id = newId()) => {
    storage.saveDocument(collection, id, schoolId, { ...data, schoolId });
    return id;
  };
  const record = (collection: string, id: string) => {
    const found = storage.getRecord(collection, id);
    if (!found) throw new Error(`The demo school has no ${collection} record ${id}.`);
    return found;
  };
  const live = (collection: string) =>
    storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1_000_000 }).items;

  return storage.transaction(() => {
    const teachers = demo.teacherIds.map((id) => record('teachers', id));
    const newTeacherIds = Array.from({ length: Math.max(0, size.teachers - teachers.length) }, () => newId());
    /** The new teachers by the demo teacher they were cloned from, so they teach what it teaches. */
    const teachersLike = teachers.map((_, t) => newTeacherIds.filter((_, i) => i % teachers.length === t));

    // Sections: round the classes in turn, each new one led by a new teacher while there are enough.
    const classes = demo.classIds.map((id) => record('classes', id));
    const sectionsOf = classes.map((c) => [...(c.data.sectionIds as string[])]);
    const added: Array<{ id: string; classIndex: number; teacherId: string | null }> = [];
    for (let k = 0; k < size.sections - demo.classSectionIds.length; k += 1) {
      const c = k % classes.length;
      const template = record('class_sections', sectionsOf[c][0]);
      const id = newId();
      const teacherId = newTeacherIds[k] ?? null;
      put(
        'class_sections',
        { ...copyOf(template), section: String.fromCharCode(65 + sectionsOf[c].length), classTeacherId: teacherId },
        id,
      );
      sectionsOf[c].push(id);
      added.push({ id, classIndex: c, teacherId });
    }
    classes.forEach((c, i) =>
      put('classes', { ...copyOf(c), createdAt: c.data.createdAt, sectionIds: sectionsOf[i] }, c.id),
    );
    const ledBy = new Map(added.filter((s) => s.teacherId).map((s) => [s.teacherId!, s.id]));

    const person = () => {
      const sex = random() < 0.5 ? 'FEMALE' : 'MALE';
      return { sex, firstName: pick(sex === 'FEMALE' ? GIRLS : BOYS), lastName: pick(FAMILIES) };
    };
    const assignments = live('subject_assignments');
    newTeacherIds.forEach((id, i) => {
      const template = teachers[i % teachers.length];
      const who = person();
      const sectionId = ledBy.get(id) ?? null;
      put(
        'teachers',
        {
          ...copyOf(template),
          ...who,
          title: who.sex === 'FEMALE' ? 'Mrs' : 'Mr',
          email: `${who.firstName}.${who.lastName}.${i + 1}@demo.school`.toLowerCase(),
          phone: `080${digits(8)}`,
          classTeacher: sectionId !== null,
          classSectionId: sectionId,
          permissions: [],
        },
        id,
      );
      for (const assignment of assignments.filter((a) => a.data.teacherId === template.id)) {
        put('subject_assignments', { ...copyOf(assignment), teacherId: id });
      }
    });

    const staff = demo.staffIds.map((id) => record('non_teaching_staff', id));
    const newStaffIds = Array.from({ length: Math.max(0, size.nonTeachingStaff - staff.length) }, (_, i) => {
      const who = person();
      return put('non_teaching_staff', {
        ...copyOf(staff[i % staff.length]),
        ...who,
        title: who.sex === 'FEMALE' ? 'Mrs' : 'Mr',
        email: `${who.firstName}.${who.lastName}.staff${i + 1}@demo.school`.toLowerCase(),
        phone: `080${digits(8)}`,
        permissions: [],
      });
    });

    // Students: the demo's current students of the same class are the templates, each new student
    // cloned with what the template has on file (fees, past results) under its own identity.
    const current = new Set(demo.studentIds.filter((id) => !demo.deactivatedIds.includes(id)));
    const studentsBySection = new Map<string, string[]>();
    for (const id of current) {
      const section = String(record('students', id).data.classId);
      studentsBySection.set(section, [...(studentsBySection.get(section) ?? []), id]);
    }
    const onFile = new Map<string, StoredRecord[]>();
    for (const collection of ['invoices', 'payments', 'grade_records']) {
      for (const r of live(collection)) {
        const owner = String(studentOf(r.data) ?? '');
        if (current.has(owner)) onFile.set(owner, [...(onFile.get(owner) ?? []), r]);
      }
    }
    const toAdd = Math.max(0, size.students - demo.studentIds.length);
    const newStudentIds: string[] = [];
    let receipt = 0;
    added.forEach((section, k) => {
      const count = Math.floor(toAdd / added.length) + (k < toAdd % added.length ? 1 : 0);
      const templates = (classes[section.classIndex].data.sectionIds as string[]).flatMap(
        (s) => studentsBySection.get(s) ?? [],
      );
      const inSection: string[] = [];
      for (let n = 0; n < count; n += 1) {
        const template = record('students', templates[n % templates.length]);
        const admitted = demo.studentIds.length + newStudentIds.length + 1;
        const who = person();
        const street = `${1 + Math.floor(random() * 90)} ${pick(STREETS)}`;
        const month = String(1 + Math.floor(random() * 12)).padStart(2, '0');
        const date = String(1 + Math.floor(random() * 28)).padStart(2, '0');
        const { healthInfo: _health, ...rest } = copyOf(template);
        const id = put('students', {
          ...rest,
          ...who,
          studentId: `DMC/${String(template.data.yearAdmitted)}/${String(admitted).padStart(4, '0')}`,
          dob: `${String(template.data.dob).slice(0, 4)}-${month}-${date}`,
          classId: section.id,
          house: DEMO_HOUSES[admitted % DEMO_HOUSES.length],
          address: { street, city: 'Ikeja', state: 'Lagos' },
          guardians: [
            {
              name: `${pick(['Mr', 'Mrs', 'Dr'])} ${pick(random() < 0.5 ? GIRLS : BOYS)} ${who.lastName}`,
              phone: `080${digits(8)}`,
              email: `${who.lastName}.family${admitted}@example.test`.toLowerCase(),
              relationship: pick(RELATIONS),
              address: `${street}, Ikeja`,
            },
          ],
        });
        newStudentIds.push(id);
        inSection.push(id);
        const ids = new Map([[template.id, id]]);
        const records = onFile.get(template.id) ?? [];
        // Invoices before payments, so a payment names its own bill's copy.
        for (const r of [...records].sort((a, b) => a.collection.localeCompare(b.collection))) {
          const copy = newId();
          ids.set(r.id, copy);
          const data = remap(copyOf(r), ids) as Data;
          if (r.collection === 'payments') data.receiptNumber = `RCP-L${String(++receipt).padStart(6, '0')}`;
          put(r.collection, data, copy);
        }
      }
      studentsBySection.set(section.id, inSection);
    });

    // A year of registers: every section, every school day, against the term it falls in.
    const sessions = [demo.previousSessionId, demo.sessionId].map((id) => record('sessions', id));
    const terms = sessions.flatMap((s) => (s.data.termIds as string[]).map((id) => record('terms', id)));
    const currentTermId = (sessions[1].data.termIds as string[])[Number(sessions[1].data.currentTerm)];
    const from = new Date(today.getTime() - size.registerDays * DAY_MS).toISOString().slice(0, 10);
    const todayKey = today.toISOString().slice(0, 10);
    const allSections = sectionsOf.flat().map((id) => ({ id, studentIds: studentsBySection.get(id) ?? [] }));
    // The demo already keeps this term's register of the two sections its teacher accounts lead.
    const registered = new Set(demo.classSectionIds.slice(0, 2));
    for (const term of terms) {
      const start = String(term.data.start);
      const end = String(term.data.end);
      if (end < from || start > todayKey) continue;
      seedDemoAttendanceRegister(put, {
        termId: term.id,
        start: start < from ? from : start,
        end,
        holidays: (term.data.holidays ?? []) as Array<Record<string, unknown>>,
        sections: allSections.filter((s) => term.id !== currentTermId || !registered.has(s.id)),
        today,
        random,
      });
    }

    // Weekly grades for the new students, a few at a time so each group spreads from weak to strong.
    const subjects = live('subjects');
    const historyTerms: DemoHistoryTerm[] = terms.map((t) => ({
      termId: t.id,
      from: String(t.data.start),
      to: String(t.data.end),
    }));
    for (let g = 0; g < newStudentIds.length; g += HISTORY_GROUP) {
      seedDemoGradeHistory(put, {
        studentIds: newStudentIds.slice(g, g + HISTORY_GROUP),
        subjectIds: HISTORY_SUBJECTS.map((name) => subjects.find((s) => s.data.name === name)!.id),
        terms: historyTerms,
        today,
        random,
      });
    }

    // Lesson notes: each new section's as the first section of its class has them, by a new
    // teacher of the same subject where there is one.
    const notes = live('lesson_notes');
    added.forEach((section, k) => {
      const templateSection = sectionsOf[section.classIndex][0];
      for (const note of notes.filter((n) => n.data.classSectionId === templateSection)) {
        const t = demo.teacherIds.indexOf(String(note.data.teacherId));
        const like = t >= 0 ? teachersLike[t] : [];
        put('lesson_notes', {
          ...copyOf(note),
          classSectionId: section.id,
          teacherId: like.length ? like[k % like.length] : note.data.teacherId,
          flags: [],
          hasOpenFlag: false,
        });
      }
    });

    // Library loans: the demo's loans again, for some of the new students and teachers.
    const loans = live('book_loans');
    const byModel = (model: string) => loans.filter((l) => (l.data.borrower as { model?: string }).model === model);
    const lend = (templates: StoredRecord[], borrowers: string[], every: number, model: string) => {
      if (!templates.length) return;
      borrowers.forEach((id, n) => {
        if (n % every !== 0) return;
        const template = templates[(n / every) % templates.length];
        put('book_loans', { ...copyOf(template), borrower: { id, model } });
      });
    };
    lend(byModel('STUDENT'), newStudentIds, STUDENT_LOAN_EVERY, 'STUDENT');
    lend(byModel('STAFF'), newTeacherIds, TEACHER_LOAN_EVERY, 'STAFF');

    const rows = storage.db
      .prepare(
        'SELECT collection, COUNT(*) AS n, SUM(LENGTH(data)) AS bytes FROM records WHERE school_id = ? AND deleted = 0 GROUP BY collection',
      )
      .all(schoolId) as Array<{ collection: string; n: number; bytes: number }>;
    return {
      sectionIds: added.map((s) => s.id),
      studentIds: newStudentIds,
      teacherIds: newTeacherIds,
      staffIds: newStaffIds,
      counts: Object.fromEntries(rows.map((r) => [r.collection, r.n])),
      bytes: rows.reduce((sum, r) => sum + r.bytes, 0),
      ms: performance.now() - started,
    };
  });
}
