import { afterAll, describe, expect, it, vi } from 'vitest';
import { Storage } from '../../storage/db.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { schoolYearOf, seedDemoSchool, type DemoSchool } from '../demo.js';

// Seeding the whole demo school takes seconds, and longer beside the other suites' work.
vi.setConfig({ testTimeout: 180_000 });

const TODAY = new Date('2026-12-14T10:00:00Z');
const opened: Storage[] = [];
afterAll(() => opened.forEach((storage) => storage.close()));

async function seeded(today = TODAY): Promise<{ storage: Storage; demo: DemoSchool }> {
  const storage = new Storage(null);
  opened.push(storage);
  return { storage, demo: await seedDemoSchool(storage, today) };
}

function records(storage: Storage, collection: string): Array<Record<string, unknown>> {
  const rows = storage.db
    .prepare('SELECT data FROM records WHERE collection = ? ORDER BY rowid')
    .all(collection) as Array<{ data: string }>;
  return rows.map((row) => JSON.parse(row.data) as Record<string, unknown>);
}

/** The data without what differs between seedings by design: ids and the time of writing. */
function withoutIds(value: unknown): unknown {
  if (typeof value === 'string') return /^[0-9a-f]{24}$/.test(value) ? 'ID' : value;
  if (Array.isArray(value)) return value.map(withoutIds);
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([key]) => key !== 'createdAt' && key !== 'updatedAt')
        .map(([key, inner]) => [key, withoutIds(inner)]),
    );
  }
  return value;
}

describe('the demo school', () => {
  it('has two sessions, six classes of two sections of twenty, nine subjects, ten teachers and three staff', async () => {
    const { storage, demo } = await seeded();
    const sessions = records(storage, 'sessions');
    expect(sessions.map((s) => [s.description, s.isActive, s.currentTerm])).toEqual([
      ['2025/2026 Session', false, 2],
      ['2026/2027 Session', true, 0],
    ]);
    expect(records(storage, 'terms')).toHaveLength(6);
    expect(records(storage, 'classes').map((c) => c.name)).toEqual(['JSS 1', 'JSS 2', 'JSS 3', 'SS 1', 'SS 2', 'SS 3']);
    expect(demo.classSectionIds).toHaveLength(12);
    expect(records(storage, 'subjects')).toHaveLength(9);
    // Besides them, one teacher and one staff member who signed up with the join code wait for approval.
    expect(records(storage, 'teachers').filter((t) => t.status === 'APPROVED')).toHaveLength(10);
    expect(
      records(storage, 'teachers')
        .filter((t) => t.status === 'PENDING')
        .map((t) => t.id),
    ).toEqual([demo.pendingTeacherId]);
    const staff = records(storage, 'non_teaching_staff');
    expect(new Set(staff.filter((s) => s.status === 'APPROVED').map((s) => s.role)).size).toBe(3);
    expect(staff.filter((s) => s.status === 'PENDING').map((s) => s.id)).toEqual([demo.pendingStaffId]);

    const sectionStudents = new Set(demo.studentIds);
    const students = records(storage, 'students').filter((s) => sectionStudents.has(String(s.id)));
    expect(students).toHaveLength(240);
    for (const sectionId of demo.classSectionIds) {
      expect(students.filter((s) => s.classId === sectionId)).toHaveLength(20);
    }
    expect(new Set(students.map((s) => s.studentId)).size).toBe(240);
    for (const student of students) {
      expect(student).toMatchObject({
        studentId: expect.stringMatching(/^DMC\/20\d\d\/\d{3}$/),
        dob: expect.stringMatching(/^\d{4}-\d\d-\d\d$/),
      });
      expect(student.guardians).toEqual(
        expect.arrayContaining([
          expect.objectContaining({ name: expect.any(String), phone: expect.stringMatching(/^080\d{8}$/) }),
        ]),
      );
    }
    // A third of the students have health details and a second guardian.
    const withHealth = students.filter((s) => s.healthInfo);
    expect(withHealth).toHaveLength(80);
    for (const student of withHealth) {
      expect(student.healthInfo).toMatchObject({
        bloodType: expect.stringMatching(/^(A|B|AB|O)[+-]$/),
        genotype: expect.stringMatching(/^[ASC]{2}$/),
        allergies: [expect.any(String)],
      });
      expect(student.guardians).toHaveLength(2);
    }
  });

  it('gives the student lists alumni, candidates, inactive students and houses', async () => {
    const { storage, demo } = await seeded();
    const all = records(storage, 'students');
    const byId = new Map(all.map((s) => [String(s.id), s]));
    expect(all).toHaveLength(demo.studentIds.length + demo.alumniIds.length + demo.candidateIds.length);
    expect(new Set(all.map((s) => s.studentId)).size).toBe(all.length);
    for (const student of all) expect(student.house).toMatch(/^(Red|Blue|Green|Yellow)$/);

    const alumni = demo.alumniIds.map((id) => byId.get(id)!);
    expect(alumni).toHaveLength(8);
    const lastSections = demo.classSectionIds.slice(-2);
    for (const alumnus of alumni) {
      expect(alumnus).toMatchObject({ status: 'GRADUATED', graduatingSession: demo.previousSessionId });
      expect(lastSections).toContain(alumnus.classId);
    }
    expect(all.filter((s) => s.status === 'GRADUATED')).toHaveLength(8);

    const candidates = demo.candidateIds.map((id) => byId.get(id)!);
    // Two registered for the entrance paper and twenty-eight who have sat it.
    expect(candidates).toHaveLength(30);
    for (const candidate of candidates) {
      expect(candidate).toMatchObject({ isExternalCandidate: true, externalExamType: expect.any(String) });
      expect(candidate.classId ?? null).toBeNull();
      expect(storage.getRecord('exam_types', String(candidate.externalExamType))).not.toBeNull();
    }

    expect(demo.deactivatedIds).toHaveLength(2);
    const inactive = all.filter((s) => s.isActive === false && s.status !== 'GRADUATED').map((s) => s.id);
    expect(inactive.sort()).toEqual([...demo.deactivatedIds].sort());
  });

  it('gives the availability pages something to show: set times, one lesson outside them, shared facilities', async () => {
    const { storage, demo } = await seeded();
    const availability = records(storage, 'teacher_availability');
    expect(availability.map((r) => r.teacherId).sort()).toEqual([...demo.teacherIds].sort());
    type Window = { day: string; start: number; end: number };
    type Entry = { day: string; timeStart: string; timeEnd: string };
    const outside = (r: Record<string, unknown>) =>
      (r.fixedSchedules as Entry[]).filter((entry) => {
        const [start, end] = [clockMinutes(entry.timeStart)!, clockMinutes(entry.timeEnd)!];
        return !(r.timesWindows as Window[]).some((w) => w.day === entry.day && w.start <= start && w.end >= end);
      });
    const restricted = availability.filter((r) => r.timesRestricted);
    expect(restricted).toHaveLength(3);
    const withOutside = restricted.filter((r) => outside(r).length > 0);
    expect(withOutside).toHaveLength(1);
    const [lesson] = outside(withOutside[0]);
    expect(outside(withOutside[0])).toHaveLength(1);
    // Partly inside: a window of that day overlaps the lesson.
    const [start, end] = [clockMinutes(lesson.timeStart)!, clockMinutes(lesson.timeEnd)!];
    expect(
      (withOutside[0].timesWindows as Window[]).some((w) => w.day === lesson.day && w.start < end && start < w.end),
    ).toBe(true);

    const facilities = records(storage, 'facilities');
    expect(facilities.map((f) => f.name)).toEqual(expect.arrayContaining(['Main Hall', 'Science Lab', 'Sports Field']));
    const lab = facilities.find((f) => f.name === 'Science Lab')!;
    expect(lab.lessonRestricted).toBe(true);
    expect((lab.lessonWindows as Window[]).map((w) => w.day)).toEqual(['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY']);
  });

  it('gives the staff lists something to show: departments, loads, ratings, employment types, shifts', async () => {
    const { storage } = await seeded();
    const teachers = records(storage, 'teachers').filter((t) => t.status === 'APPROVED');
    expect(teachers.some((t) => t.firstName === 'Anne' && t.lastName === 'Smith')).toBe(true);
    expect(teachers.map((t) => t.employmentType).sort()).toEqual([
      'CONTRACT',
      ...Array(6).fill('FULL_TIME'),
      ...Array(3).fill('PART_TIME'),
    ]);
    for (const teacher of teachers) {
      expect(teacher).toMatchObject({
        department: expect.any(String),
        qualifications: [expect.objectContaining({ degree: expect.any(String), institution: expect.any(String) })],
        studentRatings: expect.any(Number),
        teachingLoad: expect.any(Number),
        attendanceRate: expect.any(Number),
      });
    }
    for (const member of records(storage, 'non_teaching_staff').filter((s) => s.status === 'APPROVED')) {
      expect(member).toMatchObject({ department: expect.any(String), shift: expect.any(String) });
    }
  });

  it('gives every teacher a subject and the classes they teach, and every section a class teacher', async () => {
    const { storage, demo } = await seeded();
    const assignments = records(storage, 'subject_assignments');
    expect(assignments.map((a) => a.teacherId).sort()).toEqual([...demo.teacherIds].sort());
    for (const assignment of assignments) {
      expect(demo.subjectIds).toContain(assignment.subjectId);
      // Class levels are indexes of the education system's six classes.
      expect((assignment.classes as number[]).every((n) => n >= 0 && n <= 5)).toBe(true);
    }
    expect(records(storage, 'classes').map((c) => c.classNum)).toEqual(expect.arrayContaining([0, 1, 2, 3, 4, 5]));
    // A teacher leads at most one section, and the teacher's record names it.
    const sections = records(storage, 'class_sections');
    const led = sections.filter((s) => s.classTeacherId).map((s) => [s.classTeacherId, s.id]);
    expect(led.map(([teacher]) => teacher).sort()).toEqual([...demo.teacherIds].sort());
    for (const [teacher, section] of led) {
      expect(storage.getRecord('teachers', teacher as string)!.data.classSectionId).toBe(section);
    }
  });

  it('gives the subjects codes and descriptions, two of them electives', async () => {
    const { storage } = await seeded();
    const subjects = records(storage, 'subjects');
    for (const subject of subjects) {
      expect(subject).toMatchObject({ code: expect.stringMatching(/^[A-Z]{3}$/), description: expect.any(String) });
      expect(['GENERAL', 'SCIENCE', 'ARTS', 'COMMERCIAL', 'TECHNICAL']).toContain(subject.type);
    }
    expect(
      subjects
        .filter((s) => s.category === 'ELECTIVE')
        .map((s) => s.name)
        .sort(),
    ).toEqual(['Computer Studies', 'French']);
  });

  it('gives four students of the first section a birthday this week', async () => {
    const { storage, demo } = await seeded();
    const monthDay = (offset: number) => {
      const at = new Date(Date.UTC(2026, 11, 14 + offset));
      return `${String(at.getUTCMonth() + 1).padStart(2, '0')}-${String(at.getUTCDate()).padStart(2, '0')}`;
    };
    const firstSection = records(storage, 'students').filter((s) => s.classId === demo.classSectionIds[0]);
    const birthdays = firstSection.map((s) => String(s.dob).slice(5));
    for (const offset of [0, 1, 3, -2]) expect(birthdays).toContain(monthDay(offset));
  });

  it('keeps the demo accounts, and signs in no one else', async () => {
    const { storage, demo } = await seeded();
    expect(demo.accounts.map((a) => [a.role, a.email, a.name])).toEqual([
      ['admin', 'admin@demo.school', 'Mirevald Demo College'],
      ['teacher', 'teacher1@demo.school', 'Grace Adebayo'],
      ['teacher', 'teacher2@demo.school', 'Musa Ibrahim'],
      ['non-teaching-staff', 'staff@demo.school', 'Tunde Bakare'],
      ['non-teaching-staff', 'reports@demo.school', 'Rukayat Oladipo'],
    ]);
    // The two sign-ups waiting for approval have accounts that cannot sign in yet.
    const others = storage.db.prepare("SELECT status FROM credentials WHERE email NOT LIKE '%@demo.school'").all();
    expect(others).toEqual([{ status: 'PENDING' }, { status: 'PENDING' }]);
    // The teacher removed from the staff keeps an account that no longer signs in.
    const removed = storage.db.prepare('SELECT status FROM credentials WHERE user_id = ?').all(demo.removedTeacherId);
    expect(removed).toEqual([{ status: 'INACTIVE' }]);
    expect((storage.db.prepare('SELECT COUNT(*) AS n FROM credentials').get() as { n: number }).n).toBe(8);
    // Each desk's keeper holds every key the demo gives them, whichever part of the demo gave it.
    const keysOf = (email: string) =>
      records(storage, 'non_teaching_staff').find((s) => s.email === email)?.permissions as string[];
    expect(keysOf('reports@demo.school')).toEqual(expect.arrayContaining(['VIEW_REPORTS', 'MANAGE_LIBRARY']));
    expect(keysOf('staff@demo.school')).toContain('MANAGE_HOSTEL');
  });

  it('has an education system in categories, assessment on every term and one corrected grade level', async () => {
    const { storage, demo } = await seeded();
    const [school] = records(storage, 'schools');
    expect(school.educationSystem).toMatchObject({
      terms: ['First Term', 'Second Term', 'Third Term'],
      cassPercentages: [20, 20, 60],
      categories: [
        { name: 'Junior Secondary', classes: ['JSS 1', 'JSS 2', 'JSS 3'] },
        { name: 'Senior Secondary', classes: ['SS 1', 'SS 2', 'SS 3'] },
      ],
      classes: ['JSS 1', 'JSS 2', 'JSS 3', 'SS 1', 'SS 2', 'SS 3'],
    });
    const cass = records(storage, 'cass');
    for (const term of records(storage, 'terms')) {
      const own = cass.filter((c) => c.termId === term.id);
      expect(own.map((c) => c.name)).toEqual(['First CA', 'Second CA', 'Exam']);
      expect(term.cassIds).toEqual(own.map((c) => c.id));
    }
    expect(storage.getRecord('gradeLevelCorrections', demo.schoolId)?.data.byClass).toEqual({ 'JSS 1': 6 });
  });

  it('has terminal reports: published for JSS 1 last session, submitted for one JSS 2 section this term', async () => {
    const { storage, demo } = await seeded();
    const reports = records(storage, 'terminal_reports');
    const [jss1a, jss1b, jss2a] = demo.classSectionIds;
    const last = reports.filter((r) => r.status === 'REVIEWED');
    expect(last).toHaveLength(40);
    expect(new Set(last.map((r) => r.classId))).toEqual(new Set([jss1a, jss1b]));
    const ofPreviousSession = records(storage, 'terms').filter((t) => t.sessionId === demo.previousSessionId);
    expect(new Set(last.map((r) => r.termId))).toEqual(new Set([ofPreviousSession.at(-1)!.id]));
    // Positions 1..20 in each section, each report with four subjects and the class figures.
    const positions = last.filter((r) => r.classId === jss1a).map((r) => r.position as number);
    expect(Math.min(...positions)).toBe(1);
    expect(Math.max(...positions)).toBeLessThanOrEqual(20);
    expect(last.every((r) => (r.academicProgress as unknown[]).length === 4)).toBe(true);
    const submitted = reports.filter((r) => r.status === 'SUBMITTED');
    expect(submitted).toHaveLength(20);
    expect(new Set(submitted.map((r) => r.classId))).toEqual(new Set([jss2a]));
    expect(new Set(submitted.map((r) => r.termId))).toEqual(new Set([demo.termIds[0]]));
  });

  it("takes every payment against a bill, so a term's bills were paid what was collected in it", async () => {
    const { storage } = await seeded();
    const id = (ref: unknown) => (ref as { id?: string } | null | undefined)?.id ?? null;
    const payments = records(storage, 'payments').filter((p) => p.status === 'SUCCESSFUL');
    expect(payments.filter((p) => !id(p.invoice))).toEqual([]);
    const termOf = new Map(records(storage, 'invoices').map((i) => [i.id as string, id(i.term)]));
    for (const term of records(storage, 'terms').map((t) => t.id as string)) {
      const collected = payments.filter((p) => id(p.term) === term).reduce((sum, p) => sum + Number(p.amount), 0);
      const paidOnBills = payments
        .filter((p) => termOf.get(id(p.invoice)!) === term)
        .reduce((sum, p) => sum + Number(p.amount), 0);
      expect(paidOnBills).toBe(collected);
    }
  });

  it('is the same school at every seeding', async () => {
    const [first, second] = [await seeded(), await seeded()];
    for (const collection of [
      'students',
      'teachers',
      'non_teaching_staff',
      'subjects',
      'sessions',
      'terms',
      'cass',
      'schools',
      'grade_records',
      'terminal_reports',
    ]) {
      expect(records(second.storage, collection).map(withoutIds)).toEqual(
        records(first.storage, collection).map(withoutIds),
      );
    }
  });
});

describe('the school year', () => {
  it.each([
    ['2026-12-14', 2026],
    ['2026-09-01', 2026],
    ['2026-08-31', 2025],
    ['2027-01-10', 2026],
  ])('of %s starts in %i', (date, year) => {
    expect(schoolYearOf(new Date(`${date}T12:00:00Z`))).toBe(year);
  });

  it.each([
    ['2026-10-01', 0],
    ['2027-02-01', 1],
    ['2027-05-01', 2],
    ['2026-09-01', 0], // before the first term starts: still the first term
  ])('places %s in term %i of the active session', async (date, term) => {
    const { storage } = await seeded(new Date(`${date}T12:00:00Z`));
    expect(records(storage, 'sessions').find((s) => s.isActive)?.currentTerm).toBe(term);
  });
});

describe("the demo teachers' registers", () => {
  it('cover the school days of this term before today, with two runs of absences and this week’s gate scans', async () => {
    // 2026-12-16 is a Wednesday: Monday and Tuesday of this week are before it.
    const { storage, demo } = await seeded(new Date('2026-12-16T10:00:00Z'));
    const register = records(storage, 'attendance');
    const led = new Set(demo.classSectionIds.slice(0, 2));
    expect(register.length).toBeGreaterThan(0);
    expect(register.every((r) => led.has((r.class as { id: string }).id))).toBe(true);
    const days = [...new Set(register.map((r) => String(r.date)))].sort();
    expect(days.at(-1)).toBe('2026-12-15T00:00:00.000Z');
    expect(days.some((d) => [0, 6].includes(new Date(d).getUTCDay()))).toBe(false);
    // One record per student and day.
    expect(new Set(register.map((r) => `${(r.student as { id: string }).id}|${r.date}`)).size).toBe(register.length);

    const lastDays = days.slice(-4);
    const absentThroughout = demo.studentIds.filter((id) =>
      lastDays.every((d) =>
        register.some((r) => (r.student as { id: string }).id === id && r.date === d && r.status === 'ABSENT'),
      ),
    );
    expect(absentThroughout).toEqual([demo.studentIds[2], demo.studentIds[23]]);

    const scans = register.filter((r) => r.source === 'GATE_QR');
    expect(new Set(scans.map((r) => r.date))).toEqual(
      new Set(['2026-12-14T00:00:00.000Z', '2026-12-15T00:00:00.000Z']),
    );
    expect(scans.every((r) => r.status === 'PRESENT')).toBe(true);
    expect(new Set(register.map((r) => r.status))).toEqual(new Set(['PRESENT', 'LATE', 'ABSENT', 'EXCUSED']));
  });
});
