/**
 * Plausible records of the stores tests use most, for the test factories of both sides (the
 * server's `src/testing/factories.ts`, the page's `core/data/testing/records.ts`): the same student
 * or teacher on either side of a test that crosses them. `n` makes names and numbers differ from
 * one record to the next. No ids and no references: each factory adds its own.
 */
export const RECORD_TEMPLATES: Readonly<Record<string, (n: number) => Record<string, unknown>>> = {
  students: (n) => ({
    firstName: `Student${n}`,
    lastName: 'Test',
    sex: n % 2 ? 'FEMALE' : 'MALE',
    studentId: `TST/${String(n).padStart(4, '0')}`,
    status: 'ACTIVE',
    isActive: true,
  }),
  teachers: (n) => ({
    firstName: `Teacher${n}`,
    lastName: 'Test',
    email: `teacher${n}@factory.test`,
    status: 'ACTIVE',
    isActive: true,
    staffType: 'Teacher',
    permissions: [],
  }),
  non_teaching_staff: (n) => ({
    firstName: `Staff${n}`,
    lastName: 'Test',
    email: `staff${n}@factory.test`,
    status: 'ACTIVE',
    isActive: true,
    staffType: 'NonTeachingStaff',
    role: 'LIBRARIAN',
    permissions: [],
  }),
  classes: (n) => ({ name: `Class ${n}`, category: 'JUNIOR SECONDARY', classNum: 7, status: 'ACTIVE' }),
  class_sections: () => ({ section: 'A', department: null }),
  subjects: (n) => ({ name: `Subject ${n}`, type: 'CORE', category: 'GENERAL' }),
  sessions: (n) => ({ year: 2000 + n, description: `Session ${n}`, isActive: false }),
  terms: (n) => ({ name: `Term ${n}` }),
  announcements: (n) => ({ title: `Announcement ${n}`, message: 'Details to follow.' }),
};
