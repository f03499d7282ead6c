import { DEFAULT_TEACHER_ROLE } from '../features/accounts/roles.js';
import type { Role } from '../graphql/context.js';
import { insertCredential } from '../features/accounts/accounts.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { hashPassword } from '../storage/password.js';

/** A demo account as the run command prints it. */
export interface DemoAccount {
  role: Role;
  id: string;
  name: string;
  email: string;
  password: string;
}

export interface DemoSchool {
  schoolId: string;
  joinCode: string;
  accounts: DemoAccount[];
  classSectionIds: string[];
  studentIds: string[];
  sessionId: string;
}

/** Passwords of the demo accounts: for the stand-in's demo data only, printed at start. */
export const DEMO_PASSWORDS: Record<Role, string> = {
  admin: 'demo-admin-2024',
  teacher: 'demo-teacher-2024',
  'non-teaching-staff': 'demo-staff-2024',
};

/** The demo accounts' sign-in details (their ids are made when the school is seeded). */
export const DEMO_ACCOUNTS: Array<Pick<DemoAccount, 'role' | 'email' | 'password'>> = [
  { role: 'admin', email: 'admin@demo.school', password: DEMO_PASSWORDS.admin },
  { role: 'teacher', email: 'teacher1@demo.school', password: DEMO_PASSWORDS.teacher },
  { role: 'teacher', email: 'teacher2@demo.school', password: DEMO_PASSWORDS.teacher },
  { role: 'non-teaching-staff', email: 'staff@demo.school', password: DEMO_PASSWORDS['non-teaching-staff'] },
];

const FLAGS_DONE = {
  basicSetupCompleted: true,
  sessionSetupCompleted: true,
  systemConfigurationSet: true,
  feesStructureSet: true,
  profileCompleted: true,
  reportPreferencesSet: true,
  attendanceSettingsSet: true,
};

const STUDENT_NAMES = [
  ['Ada', 'Okafor', 'FEMALE'],
  ['Bola', 'Adeyemi', 'MALE'],
  ['Chidi', 'Eze', 'MALE'],
  ['Dami', 'Ojo', 'FEMALE'],
  ['Emeka', 'Nwosu', 'MALE'],
  ['Funmi', 'Bello', 'FEMALE'],
  ['Gbenga', 'Alabi', 'MALE'],
  ['Halima', 'Musa', 'FEMALE'],
  ['Ifeoma', 'Obi', 'FEMALE'],
  ['Jide', 'Balogun', 'MALE'],
  ['Kemi', 'Lawal', 'FEMALE'],
  ['Lanre', 'Afolabi', 'MALE'],
];

/**
 * Seeds the demo school: the administrator, two teachers, one non-teaching staff member, three
 * classes with two sections each, three subjects, a session with three terms and twelve students.
 */
export async function seedDemoSchool(storage: Storage): Promise<DemoSchool> {
  const hashes = {
    admin: await hashPassword(DEMO_PASSWORDS.admin),
    teacher: await hashPassword(DEMO_PASSWORDS.teacher),
    staff: await hashPassword(DEMO_PASSWORDS['non-teaching-staff']),
  };
  return storage.transaction(() => {
    const schoolId = newId();
    const joinCode = 'DEMO42';
    const put = (collection: string, data: Record<string, unknown>, id = newId()) => {
      storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
      return id;
    };
    const accounts: DemoAccount[] = [];
    const year = new Date().getUTCFullYear();

    const sessionId = newId();
    const termIds = ['First Term', 'Second Term', 'Third Term'].map((name, i) =>
      put('terms', {
        name,
        sessionId,
        start: `${year}-0${1 + i * 4}-08`,
        end: `${year}-0${4 + i * 4}-05`.replace('-012', '-12'),
      }),
    );
    put(
      'sessions',
      { year, currentTerm: 0, description: `${year}/${year + 1} Session`, isActive: true, termIds },
      sessionId,
    );

    put(
      'schools',
      {
        name: 'Mirevald Demo College',
        email: 'admin@demo.school',
        phone: '08012345678',
        role: 'admin',
        isActive: true,
        joinCode,
        dateCreated: new Date().toISOString(),
        emailVerification: { verified: true, verifiedAt: new Date().toISOString() },
        accountSetup: FLAGS_DONE,
        address: { street: '12 Allen Avenue', city: 'Ikeja', state: 'Lagos', country: 'Nigeria', zip: '100001' },
        branding: { themeColor: '#1f6feb', logo: null, banner: null, stamp: null, signature: null },
        session: sessionId,
        educationSystem: { system: 'Nigerian 6-3-3-4', terms: 3, classes: ['JSS 1', 'JSS 2', 'JSS 3'] },
        systemConfiguration: {
          allowParentAccess: false,
          enableGradingOverrides: false,
          enableOnlineExams: true,
          noOfPeriods: 8,
          privacy: false,
          signupOption: true,
          parentCommunication: { newsletterFrequency: 'monthly', parentNotifications: true },
        },
      },
      schoolId,
    );
    insertCredential(storage, {
      userId: schoolId,
      role: 'admin',
      email: 'admin@demo.school',
      schoolId,
      hash: hashes.admin,
      status: 'ACTIVE',
    });
    accounts.push({
      role: 'admin',
      id: schoolId,
      name: 'Mirevald Demo College',
      email: 'admin@demo.school',
      password: DEMO_PASSWORDS.admin,
    });

    const subjectIds = ['Mathematics', 'English Language', 'Basic Science'].map((name) =>
      put('subjects', { name, type: 'CORE', category: 'GENERAL' }),
    );
    const teacherIds = [
      ['Grace', 'Adebayo', 'teacher1@demo.school', 'Mrs'],
      ['Musa', 'Ibrahim', 'teacher2@demo.school', 'Mr'],
    ].map(([firstName, lastName, email, title], i) => {
      const id = put('teachers', {
        firstName,
        lastName,
        email,
        title,
        status: 'ACTIVE',
        isActive: true,
        staffType: 'Teacher',
        role: DEFAULT_TEACHER_ROLE,
        subjectIds: [subjectIds[i]],
        permissions: [],
      });
      insertCredential(storage, {
        userId: id,
        role: 'teacher',
        email,
        schoolId,
        hash: hashes.teacher,
        status: 'ACTIVE',
      });
      accounts.push({ role: 'teacher', id, name: `${firstName} ${lastName}`, email, password: DEMO_PASSWORDS.teacher });
      return id;
    });
    const staffId = put('non_teaching_staff', {
      firstName: 'Tunde',
      lastName: 'Bakare',
      email: 'staff@demo.school',
      title: 'Mr',
      status: 'ACTIVE',
      isActive: true,
      staffType: 'NonTeachingStaff',
      role: 'BURSAR',
      roleCategory: 'ADMINISTRATIVE',
      permissions: [],
    });
    insertCredential(storage, {
      userId: staffId,
      role: 'non-teaching-staff',
      email: 'staff@demo.school',
      schoolId,
      hash: hashes.staff,
      status: 'ACTIVE',
    });
    accounts.push({
      role: 'non-teaching-staff',
      id: staffId,
      name: 'Tunde Bakare',
      email: 'staff@demo.school',
      password: DEMO_PASSWORDS['non-teaching-staff'],
    });

    const classSectionIds: string[] = [];
    ['JSS 1', 'JSS 2', 'JSS 3'].forEach((name, i) => {
      const classId = newId();
      const sectionIds = ['A', 'B'].map((section, j) =>
        put('class_sections', { classId, section, department: null, classTeacherId: teacherIds[(i + j) % 2] }),
      );
      put(
        'classes',
        { name, category: 'JUNIOR SECONDARY', classNum: i + 7, year, status: 'ACTIVE', sectionIds },
        classId,
      );
      classSectionIds.push(...sectionIds);
    });
    const studentIds = STUDENT_NAMES.map(([firstName, lastName, sex], i) =>
      put('students', {
        firstName,
        lastName,
        sex,
        studentId: `DMC/${year}/${String(i + 1).padStart(3, '0')}`,
        classId: classSectionIds[i % classSectionIds.length],
        status: 'ACTIVE',
        isActive: true,
        yearAdmitted: year,
      }),
    );
    return { schoolId, joinCode, accounts, classSectionIds, studentIds, sessionId };
  });
}
