import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { UploadStore } from '../../features/uploads/uploadStore.js';
import { Storage } from '../../storage/db.js';
import { seedDemoSchool, type DemoSchool } from '../demo.js';
import { seedDemoLessonNotes } from '../demoLessonNotes.js';
import { seedLargeSchool, type LargeSchoolSize, type LargeSchoolSummary } from '../largeSchool.js';

// Seeding the demo school takes seconds, and longer beside the other suites' work.
vi.setConfig({ testTimeout: 180_000, hookTimeout: 180_000 });

const TODAY = new Date('2026-12-14T10:00:00Z');
/** Small enough to seed in a few seconds; the same code grows the school to its full size. */
const SMALL: LargeSchoolSize = { sections: 16, students: 330, teachers: 16, nonTeachingStaff: 5, registerDays: 150 };

type Data = Record<string, unknown>;
const ref = (value: unknown): string => String((value as { id?: unknown } | null)?.id ?? value);

interface Seeded {
  storage: Storage;
  demo: DemoSchool;
  large: LargeSchoolSummary;
  /** Every record's data before the school grew, by collection and id. */
  before: Map<string, string>;
}

const opened: Array<{ storage: Storage; uploads: UploadStore }> = [];
afterAll(() =>
  opened.forEach(({ storage, uploads }) => {
    storage.close();
    uploads.dispose();
  }),
);

async function seeded(): Promise<Seeded> {
  const storage = new Storage(null);
  const uploads = new UploadStore(null);
  opened.push({ storage, uploads });
  const demo = await seedDemoSchool(storage, TODAY);
  await seedDemoLessonNotes(storage, uploads, demo.schoolId);
  const before = new Map(
    (storage.db.prepare('SELECT collection, id, data FROM records').all() as Data[]).map((r) => [
      `${String(r.collection)}/${String(r.id)}`,
      String(r.data),
    ]),
  );
  return { storage, demo, large: seedLargeSchool(storage, demo, SMALL, TODAY), before };
}

function live(storage: Storage, collection: string): Data[] {
  return (
    storage.db
      .prepare('SELECT data FROM records WHERE collection = ? AND deleted = 0 ORDER BY rowid')
      .all(collection) as Array<{ data: string }>
  ).map((row) => JSON.parse(row.data) as Data);
}

describe('the large school', () => {
  let school: Seeded;
  beforeAll(async () => {
    school = await seeded();
  });

  it('grows the demo to the size asked for, every section in its class and led by its own teacher', () => {
    const { storage, demo, large } = school;
    const sections = live(storage, 'class_sections');
    expect(sections).toHaveLength(SMALL.sections);
    const classes = live(storage, 'classes');
    // Each section sits in the class it names, once, and the class lists it.
    expect(classes.flatMap((c) => c.sectionIds as string[]).sort()).toEqual(sections.map((s) => s.id).sort());
    for (const section of sections) {
      expect(classes.find((c) => c.id === section.classId)?.sectionIds).toContain(section.id);
    }
    const teachers = new Map(live(storage, 'teachers').map((t) => [t.id, t]));
    for (const id of large.sectionIds) {
      const section = sections.find((s) => s.id === id)!;
      expect(teachers.get(String(section.classTeacherId))?.classSectionId).toBe(id);
    }
    // The demo's ten active teachers (and three staff) and the new ones.
    const approved = [...teachers.values()].filter((t) => t.status === 'APPROVED' && t.isActive);
    expect(approved).toHaveLength(SMALL.teachers);
    expect(new Set(approved.map((t) => t.email)).size).toBe(SMALL.teachers);
    expect(large.staffIds).toHaveLength(SMALL.nonTeachingStaff - demo.staffIds.length);
    // The new staff sign in nowhere: the demo accounts are the only sign-ins.
    const signIns = storage.db.prepare('SELECT user_id FROM credentials').all() as Array<{ user_id: string }>;
    for (const id of [...large.teacherIds, ...large.staffIds]) expect(signIns.map((c) => c.user_id)).not.toContain(id);

    const current = live(storage, 'students').filter((s) => s.isActive && sections.some((x) => x.id === s.classId));
    expect(current.length).toBe(SMALL.students - demo.deactivatedIds.length);
    expect(new Set(live(storage, 'students').map((s) => s.studentId)).size).toBe(live(storage, 'students').length);
  });

  it('leaves every demo record as it was, but the classes that gained sections', () => {
    const { storage, before } = school;
    const changed = [...before]
      .filter(([key, data]) => {
        const [collection, id] = key.split('/');
        return (
          storage.getRecord(collection, id) === null || JSON.stringify(storage.getRecord(collection, id)!.data) !== data
        );
      })
      .map(([key]) => key.split('/')[0]);
    expect(new Set(changed)).toEqual(new Set(['classes']));
  });

  it('keeps a register of every section on every school day of the period, against the term the day falls in', () => {
    const { storage, large } = school;
    const terms = new Map(live(storage, 'terms').map((t) => [t.id, t]));
    const students = new Map(live(storage, 'students').map((s) => [s.id, s]));
    const from = new Date(TODAY.getTime() - SMALL.registerDays * 86_400_000).toISOString().slice(0, 10);
    const marks = live(storage, 'attendance').filter((a) => large.studentIds.includes(ref(a.student)));
    expect(new Set(marks.map((a) => ref(a.class)))).toEqual(new Set(large.sectionIds));
    for (const mark of marks) {
      const term = terms.get(ref(mark.term));
      const day = String(mark.date).slice(0, 10);
      expect(term, `the term of ${JSON.stringify(mark)}`).toBeDefined();
      expect(String(term!.start) <= day && day <= String(term!.end) && day >= from).toBe(true);
      expect(students.get(ref(mark.student))?.classId).toBe(ref(mark.class));
    }
    // The period spans the holiday between last session and this one: both terms hold marks.
    expect(new Set(marks.map((a) => ref(a.term))).size).toBeGreaterThan(1);
  });

  it('gives the new students grades, bills with their payments and loans, and the new sections lesson notes', () => {
    const { storage, large } = school;
    const terms = new Set(live(storage, 'terms').map((t) => t.id));
    const subjects = new Set(live(storage, 'subjects').map((s) => s.id));
    const mine = new Set(large.studentIds);
    const grades = live(storage, 'grade_records').filter((g) => mine.has(String(g.studentId)));
    expect(new Set(grades.map((g) => g.studentId))).toEqual(mine);
    for (const grade of grades) {
      expect(terms.has(String(grade.termId)) && subjects.has(String(grade.subjectId))).toBe(true);
    }
    const invoices = new Map(live(storage, 'invoices').map((i) => [i.id, i]));
    const payments = live(storage, 'payments').filter((p) => mine.has(ref(p.student)));
    expect(payments.length).toBeGreaterThan(0);
    // A payment made against a bill names the bill's copy, of the same student.
    for (const payment of payments.filter((p) => p.invoice)) {
      expect(ref(invoices.get(ref(payment.invoice))?.student)).toBe(ref(payment.student));
    }
    const receipts = live(storage, 'payments').map((p) => p.receiptNumber);
    expect(new Set(receipts).size).toBe(receipts.length);
    expect(live(storage, 'book_loans').filter((l) => mine.has(ref(l.borrower))).length).toBeGreaterThan(0);

    const teachers = new Set(live(storage, 'teachers').map((t) => t.id));
    const notes = live(storage, 'lesson_notes').filter((n) => large.sectionIds.includes(String(n.classSectionId)));
    expect(new Set(notes.map((n) => n.classSectionId)).size).toBeGreaterThan(0);
    for (const note of notes) expect(teachers.has(String(note.teacherId))).toBe(true);
  });

  it('is the same school at every seeding', async () => {
    const again = await seeded();
    const names = ({ storage, large }: Seeded) =>
      large.studentIds.map((id) => {
        const s = storage.getRecord('students', id)!.data;
        return `${String(s.firstName)} ${String(s.lastName)} ${String(s.studentId)} ${String(s.dob)}`;
      });
    expect(names(again)).toEqual(names(school));
    expect(again.large.counts).toEqual(school.large.counts);
  });
});
