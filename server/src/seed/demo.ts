import { APPROVED_STAFF, DEFAULT_TEACHER_ROLE } from '../shared/roles.js';
import { seedDemoAttendanceRegister } from './demoAttendanceRegister.js';
import { seedDemoStaffAttendance } from './demoStaffAttendance.js';
import { seedDemoExams } from './demoExams.js';
import { seedDemoMessaging } from './demoMessaging.js';
import { DEMO_ATTENDANCE, seedDemoAttendance } from './demoAttendance.js';
import { seedDemoCandidates, seedDemoStudentRecords } from './demoStudents.js';
import { seedDemoParents } from './demoParents.js';
import { seedDemoParentSignals } from './demoParentSignals.js';
import { seedDemoDiscipline } from './demoDiscipline.js';
import { seedDemoTerminalReports } from './demoReports.js';
import { seedDemoCassScores } from './demoCassScores.js';
import { seedDemoFailedGenerations, seedDemoWeeklyReports } from './demoWeeklyReports.js';
import { seedDemoMidTermReports } from './demoMidTermReports.js';
import { seedDemoGradeHistory } from './demoGradeHistory.js';
import { seedDemoQuestions } from './demoQuestions.js';
import { seedDemoGradeReviews } from './demoGradeReviews.js';
import { seedDemoSchemeDraft, seedDemoSchemes } from './demoSchemes.js';
import { seedDemoSchemeReview } from './demoSchemeReview.js';
import { seedDemoSchemeImports } from './demoSchemeImports.js';
import { seedDemoLearningContent } from './demoLearningContent.js';
import { seedDemoSittings } from './demoSittings.js';
import { seedDemoTeachingQuality } from './demoTeachingQuality.js';
import { seedDemoResults } from './demoResults.js';
import { CASS_SCORE_RULES } from '../features/grades/cassScoreRules.js';
import { ID_CARD_SETTINGS } from '../features/idcards/idCardSettingsRecord.js';
import { GRADE_LEVEL_CORRECTIONS } from '../features/structure/gradeLevels.js';
import { demoPeriodWeek } from '../features/timetable/demoWeek.js';
import { seedDemoTimetables } from './demoTimetables.js';
import { seedDemoTimetableReview } from './demoTimetableReview.js';
import { DEMO_FACILITIES, demoTeacherTimes } from './demoAvailability.js';
import { seedDemoEquipment } from './demoEquipment.js';
import { DEMO_FACILITY_DETAILS, DEMO_MORE_FACILITIES, seedDemoHallBookings } from './demoFacilities.js';
import { seedDemoLessonAttendance } from './demoLessonAttendance.js';
import { seedDemoLedger } from './demoLedger.js';
import { seedDemoMovements } from './demoMovements.js';
import { seedDemoLearningActivity } from './demoLearningActivity.js';
import { DEMO_CARDED_SECTIONS, seedDemoIdCards } from './demoIdCards.js';
import { seedDemoDuties } from './demoDuties.js';
import { seedDemoControlRoom } from './demoControlRoom.js';
import { seedDemoMemory } from './demoMemory.js';
import { seedDemoHealth } from './demoHealth.js';
import { seedDemoContinuity } from './demoContinuity.js';
import { seedDemoHostel } from './demoHostel.js';
import { seedDemoLibrary } from './demoLibrary.js';
import { seedDemoFinance } from './demoFinance.js';
import { seedDemoScholarships } from './demoScholarships.js';
import { seedDemoMaintenance, seedDemoTransport } from './demoTransport.js';
import { seedDemoAwards } from './demoAwards.js';
import { seedDemoSports } from './demoSports.js';
import { seedDemoEngagement } from './demoEngagement.js';
import { seedDemoEngagementRewards } from './demoEngagementRewards.js';
import { seedDemoRisk } from './demoRisk.js';
import { seedDemoEvents } from './demoEvents.js';
import { seedDemoCalendar } from './demoCalendar.js';
import { seedDemoVoting } from './demoVoting.js';
import { seedDemoClubs } from './demoClubs.js';
import { seedDemoWelfare } from './demoWelfare.js';
import { seedDemoTeacherActivity } from './demoTeacherActivity.js';
import { seedDemoAlerts } from './demoAlerts.js';
import { studentDirectory } from '../features/analytics/sectionParts.js';
import {
  REMOVED_DEMO_TEACHER,
  demoStaffExtras,
  demoTeacherDetails,
  seedDemoStaffEmails,
  seedDemoSupervision,
  seedDemoTeachingAids,
} from './demoStaffDetails.js';
import type { Role } from '../graphql/context.js';
import { insertCredential } from '../shared/accounts.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { hashPassword } from '../storage/password.js';
import { seededRandom } from '@qen/contract';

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
  /** This year's session (active) and last year's (closed). */
  sessionId: string;
  previousSessionId: string;
  /** This session's three terms, in order. */
  termIds: string[];
  /** Six classes, JSS 1 to SS 3, each with sections A and B. */
  classIds: string[];
  /** Twelve sections, A and B of each class in class order. */
  classSectionIds: string[];
  subjectIds: string[];
  /** Ten teachers; the first two are the demo teacher accounts. */
  teacherIds: string[];
  /** Three non-teaching staff; the first is the demo staff account and supervises the other two. */
  staffIds: string[];
  /** A teacher removed from the staff: inactive, cannot sign in, records kept. */
  removedTeacherId: string;
  studentIds: string[];
  /** Last session's graduates, eight of them, each with the section they left. */
  alumniIds: string[];
  /** Two exam-only candidates, without a class. */
  candidateIds: string[];
  /** Two students marked inactive. */
  deactivatedIds: string[];
  /** Six parents with approved links (the first two to two children each). */
  parentIds: string[];
  /** Two parents' requests for another child, waiting for review. */
  pendingLinkIds: string[];
  /** Sign-ups by the join code waiting for approval: one teacher, one non-teaching staff member. */
  pendingTeacherId: string;
  pendingStaffId: string;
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
  { role: 'non-teaching-staff', email: 'reports@demo.school', password: DEMO_PASSWORDS['non-teaching-staff'] },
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

/**
 * The demo school's report preferences: the Classic card, analytics shown on the students' own
 * reports (which their parents read), discipline shown to parents only, and the default grade
 * system written out with its remarks.
 */
export const DEMO_REPORT_PREFERENCES = {
  administrativeDetailsSettings: {
    showClassTeacher: true,
    showFinalYearAverage: true,
    showNoOfStudents: true,
    showPosition: true,
    showPrincipalSignature: true,
    showStamp: true,
    showSubjectTeacher: false,
    showTeacherSignature: true,
  },
  affectiveAreasSettings: {
    showAttentiveness: true,
    showAttitude: true,
    showCooperation: true,
    showHonesty: true,
    showLeadershipSkills: true,
    showNeatness: true,
    showPoliteness: true,
    showPunctuality: true,
    showRespect: true,
    showVerbalFluency: false,
  },
  attendanceSettings: { showDaysPresent: true, showDaysAbsent: true, showAttendance: true },
  cognitiveSkillsSettings: { showProblemSolving: true, showCriticalThinking: true, showCreativity: false },
  extracurricularActivitiesSettings: {
    showSportsParticipation: true,
    showClubInvolvement: true,
    showArtProjects: false,
  },
  grading: { showGradingSystem: true, showRatingKey: true },
  gradeSystem: [
    ['70 - 100', 'A', 'Excellent'],
    ['60 - 69', 'B', 'Very Good'],
    ['50 - 59', 'C', 'Good'],
    ['45 - 49', 'D', 'Fair'],
    ['40 - 44', 'E', 'Weak'],
    ['0 - 39', 'F', 'Fail'],
  ],
  psychomotorSkillsSettings: {
    showCraftSkills: true,
    showDance: false,
    showDrama: false,
    showDrawing: true,
    showHandwriting: true,
    showMusicalSkills: false,
    showPhysicalFitness: true,
    showSports: true,
  },
  ratingKeys: [
    ['5', 'Excellent degree of observable traits'],
    ['4', 'High level of observable traits'],
    ['3', 'Acceptable level of observable traits'],
    ['2', 'Minimal level of observable traits'],
    ['1', 'No observable traits'],
  ],
  remarksSettings: {
    defaultAcademicSummary: 'A good term. Keep working steadily.',
    defaultBehavioralNote: 'Well behaved and punctual.',
    showAcademicSummary: true,
    showBehavioralNote: true,
    showGrade: true,
    showParentFeedback: false,
    showRemark: true,
    showSubjectTeacherComment: true,
  },
  reportCardSettings: {
    showReportCardTitle: true,
    showReportCardDate: true,
    showWatermark: true,
    reportCardTitle: 'Terminal Report Card',
    style: 'CLASSIC',
  },
  analyticsSettings: { showToStudents: true, showClassComparison: true, showTrends: true, showStatistics: true },
  disciplinarySettings: { showToStudents: false, showToParents: true },
  schoolDetailsSettings: { showSchoolLogo: true, showStamp: true },
  studentDetailsSettings: { showAdmissionNo: true, showDateOfBirth: true, showGender: true, showPicture: true },
  weeklyReportTime: '16:00',
  weeklyReportDay: 'FRIDAY',
};

/** The demo school's CASS score rule: absent counts as zero, excused is left out, publishing warns. */
const DEMO_CASS_SCORE_RULES = { missing: 'ZERO', absent: 'ZERO', excused: 'LEAVE_OUT', publishWhenMissing: 'WARN' };

/**
 * The demo school's ID-card design: standard cards in landscape with a printer's bleed, a return note
 * instead of the address, and the emergency contact and blood group on the back.
 */
export const DEMO_ID_CARD_SETTINGS = {
  preset: 'CR80',
  widthMm: 85.6,
  heightMm: 54,
  orientation: 'LANDSCAPE',
  bleedMm: 3,
  showGuardian: true,
  showMedical: true,
  showSignature: true,
  showReturnNotice: true,
  validUntil: 'July 2027',
  returnNote: 'Hand it in at the gate of Mirevald Demo College, 12 Allen Avenue, Ikeja, or call 08012345678.',
};

/**
 * The first students keep the names the demo always had; the rest are drawn from these pools by a
 * seeded random, so every seeding gives the same school.
 */
const FIRST_STUDENTS: ReadonlyArray<[string, string, Sex]> = [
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
export const GIRLS = [
  'Amaka',
  'Blessing',
  'Chioma',
  'Damilola',
  'Esther',
  'Fatima',
  'Gift',
  'Hauwa',
  'Ijeoma',
  'Joy',
  'Kike',
  'Lola',
  'Mariam',
  'Nkechi',
  'Oluchi',
  'Precious',
  'Ronke',
  'Sade',
  'Temitope',
  'Uche',
  'Yewande',
  'Zainab',
  'Aisha',
  'Bisi',
  'Chiamaka',
  'Ebere',
  'Folake',
  'Ngozi',
];
export const BOYS = [
  'Abdul',
  'Babatunji',
  'Chukwudi',
  'Dayo',
  'Ebuka',
  'Femi',
  'Gozie',
  'Idris',
  'Jamiu',
  'Kayode',
  'Lekan',
  'Mayowa',
  'Nnamdi',
  'Obinna',
  'Segun',
  'Tobi',
  'Uchenna',
  'Victor',
  'Wale',
  'Yakubu',
  'Ahmed',
  'Bayo',
  'Chinedu',
  'Deji',
  'Ifeanyi',
  'Kunle',
  'Olumide',
  'Sani',
];
// No name here is, or holds, a demo account's ("musa", "tunde", "Grace Adebayo", "Ibrahim"): searches for
// the demo accounts find only them.
export const FAMILIES = [
  'Adewale',
  'Akande',
  'Anyanwu',
  'Babalola',
  'Chukwu',
  'Danjuma',
  'Ekwueme',
  'Fashola',
  'Garba',
  'Idowu',
  'Igwe',
  'Jimoh',
  'Kalu',
  'Lawson',
  'Mohammed',
  'Nnaji',
  'Nwachukwu',
  'Odukoya',
  'Ogunleye',
  'Okeke',
  'Olaniyan',
  'Onyeka',
  'Oyelaran',
  'Salami',
  'Suleiman',
  'Uzor',
  'Ajayi',
  'Ezenwa',
];
export const RELATIONS = ['Mother', 'Father', 'Guardian'] as const;
export const STREETS = [
  'Allen Avenue',
  'Awolowo Road',
  'Bode Thomas Street',
  'Herbert Macaulay Way',
  'Opebi Road',
  'Adeola Odeku Street',
];

type Sex = 'FEMALE' | 'MALE';

/** The classes, lowest first: name, category, the class number the page orders by. */
const CLASSES: ReadonlyArray<[string, string, number]> = [
  ['JSS 1', 'JUNIOR SECONDARY', 7],
  ['JSS 2', 'JUNIOR SECONDARY', 8],
  ['JSS 3', 'JUNIOR SECONDARY', 9],
  ['SS 1', 'SENIOR SECONDARY', 10],
  ['SS 2', 'SENIOR SECONDARY', 11],
  ['SS 3', 'SENIOR SECONDARY', 12],
];
const SECTIONS = ['A', 'B'];
/** The continuous-assessment components of every term, with their weights. */
const CASS: ReadonlyArray<[string, number]> = [
  ['First CA', 20],
  ['Second CA', 20],
  ['Exam', 60],
];
const classesIn = (category: string) => CLASSES.filter(([, c]) => c === category).map(([name]) => name);
const EDUCATION_SYSTEM = {
  system: 'Nigerian 6-3-3-4',
  terms: ['First Term', 'Second Term', 'Third Term'],
  cass: CASS.map(([name]) => name),
  cassPercentages: CASS.map(([, percentage]) => percentage),
  categories: [
    { name: 'Junior Secondary', classes: classesIn('JUNIOR SECONDARY') },
    { name: 'Senior Secondary', classes: classesIn('SENIOR SECONDARY') },
  ],
  classes: CLASSES.map(([name]) => name),
};
const STUDENTS_PER_SECTION = 20;
/** The subjects the demo's terminal reports are made of: few, so a sign-in pulls few grades. */
const REPORT_SUBJECTS = ['Mathematics', 'English Language', 'Basic Science', 'Social Studies'];

/**
 * The subjects: [name, category, type, code, description]; the first three are the ones the demo
 * always had. Two are electives, which may share a timetable period.
 */
const SUBJECTS: ReadonlyArray<[string, 'CORE' | 'ELECTIVE', string, string, string]> = [
  ['Mathematics', 'CORE', 'GENERAL', 'MTH', 'Number, algebra, geometry and statistics.'],
  ['English Language', 'CORE', 'GENERAL', 'ENG', 'Reading, writing, grammar and oral English.'],
  ['Basic Science', 'CORE', 'SCIENCE', 'BSC', 'Living things, matter, energy and the environment.'],
  ['Basic Technology', 'CORE', 'SCIENCE', 'BTE', 'Materials, tools, drawing and simple machines.'],
  ['Social Studies', 'CORE', 'ARTS', 'SOS', 'Family, community, culture and citizenship.'],
  ['Civic Education', 'CORE', 'ARTS', 'CVE', 'Rights, duties, government and national values.'],
  ['Agricultural Science', 'CORE', 'SCIENCE', 'AGR', 'Crops, animals, soil and farm practice.'],
  ['Computer Studies', 'ELECTIVE', 'TECHNICAL', 'CMP', 'Computers, the internet and first programs.'],
  ['French', 'ELECTIVE', 'ARTS', 'FRE', 'Spoken and written French for everyday use.'],
];

/**
 * The teachers: the two demo accounts first. Each teaches one subject (by index into SUBJECTS)
 * to the classes listed (by index into CLASSES), and is class teacher of one section.
 */
const TEACHERS: ReadonlyArray<{
  title: string;
  firstName: string;
  lastName: string;
  sex: Sex;
  subject: number;
  classes: number[];
  email?: string;
  department: string;
  employmentType?: 'PART_TIME' | 'CONTRACT';
  /** Highest degree: [degree, institution, year]. */
  degree: [string, string, number];
  /** Student ratings and attendance in percent, teaching load in periods a week. */
  ratings: number;
  load: number;
  attendance: number;
}> = [
  {
    title: 'Mrs',
    firstName: 'Grace',
    lastName: 'Adebayo',
    sex: 'FEMALE',
    subject: 0,
    classes: [0, 1, 2],
    email: 'teacher1@demo.school',
    department: 'Sciences',
    degree: ['B.Sc. Mathematics', 'University of Lagos', 2009],
    ratings: 86,
    load: 24,
    attendance: 97,
  },
  {
    title: 'Mr',
    firstName: 'Musa',
    lastName: 'Ibrahim',
    sex: 'MALE',
    subject: 1,
    classes: [0, 1, 2],
    email: 'teacher2@demo.school',
    department: 'Languages',
    degree: ['B.A. English', 'Ahmadu Bello University', 2011],
    ratings: 74,
    load: 28,
    attendance: 92,
  },
  {
    title: 'Mrs',
    firstName: 'Ngozi',
    lastName: 'Okonkwo',
    sex: 'FEMALE',
    subject: 2,
    classes: [0, 1, 2],
    department: 'Sciences',
    degree: ['M.Sc. Biology', 'University of Nigeria, Nsukka', 2013],
    ratings: 91,
    load: 22,
    attendance: 100,
  },
  {
    title: 'Mr',
    firstName: 'Yemi',
    lastName: 'Ogunbiyi',
    sex: 'MALE',
    subject: 3,
    classes: [0, 1, 2],
    department: 'Humanities',
    degree: ['B.Ed. Social Studies', 'Obafemi Awolowo University', 2015],
    ratings: 63,
    load: 32,
    attendance: 88,
  },
  {
    title: 'Miss',
    firstName: 'Aisha',
    lastName: 'Danladi',
    sex: 'FEMALE',
    subject: 4,
    classes: [0, 1, 2, 3],
    department: 'Sciences',
    employmentType: 'PART_TIME',
    degree: ['B.Sc. Physics', 'Bayero University Kano', 2018],
    ratings: 58,
    load: 14,
    attendance: 81,
  },
  {
    title: 'Mr',
    firstName: 'Chinedu',
    lastName: 'Okoro',
    sex: 'MALE',
    subject: 5,
    classes: [3, 4, 5],
    department: 'Sciences',
    degree: ['B.Sc. Chemistry', 'University of Ibadan', 2010],
    ratings: 79,
    load: 36,
    attendance: 94,
  },
  {
    title: 'Mrs',
    firstName: 'Folasade',
    lastName: 'Akinwale',
    sex: 'FEMALE',
    subject: 6,
    classes: [3, 4, 5],
    department: 'Humanities',
    employmentType: 'PART_TIME',
    degree: ['M.A. History', 'University of Ilorin', 2008],
    ratings: 88,
    load: 26,
    attendance: 99,
  },
  {
    title: 'Mr',
    firstName: 'Emmanuel',
    lastName: 'Udoh',
    sex: 'MALE',
    subject: 7,
    classes: [2, 3, 4, 5],
    department: 'Technology',
    employmentType: 'CONTRACT',
    degree: ['B.Tech. Computer Science', 'Federal University of Technology, Akure', 2016],
    ratings: 69,
    load: 42,
    attendance: 85,
  },
  {
    title: 'Mme',
    firstName: 'Claire',
    lastName: 'Mensah',
    sex: 'FEMALE',
    subject: 8,
    classes: [0, 1, 2, 3, 4, 5],
    department: 'Languages',
    degree: ['Licence in French', 'University of Lomé', 2012],
    ratings: 82,
    load: 30,
    attendance: 96,
  },
  {
    title: 'Mrs',
    firstName: 'Anne',
    lastName: 'Smith',
    sex: 'FEMALE',
    subject: 0,
    classes: [3, 4, 5],
    department: 'Sciences',
    employmentType: 'PART_TIME',
    degree: ['M.Sc. Mathematics', 'University of Ghana', 2007],
    ratings: 93,
    load: 25,
    attendance: 98,
  },
];

/** The non-teaching staff, each in another role; the demo account first. */
const STAFF: ReadonlyArray<{
  title: string;
  firstName: string;
  lastName: string;
  sex: Sex;
  role: string;
  roleCategory: string;
  department: string;
  shift: string;
  email?: string;
  permissions?: readonly string[];
}> = [
  {
    title: 'Mr',
    firstName: 'Tunde',
    lastName: 'Bakare',
    sex: 'MALE',
    role: 'BURSAR',
    roleCategory: 'ADMINISTRATIVE',
    department: 'FINANCE',
    shift: 'MORNING',
    email: 'staff@demo.school',
  },
  {
    title: 'Mrs',
    firstName: 'Rukayat',
    lastName: 'Oladipo',
    sex: 'FEMALE',
    role: 'LIBRARIAN',
    roleCategory: 'SPECIALIZED',
    department: 'LIBRARY',
    shift: 'AFTERNOON',
    // She also keeps the school's report files: any class's terminal reports, read and downloaded.
    email: 'reports@demo.school',
    permissions: ['VIEW_REPORTS'],
  },
  {
    title: 'Mr',
    firstName: 'Sunday',
    lastName: 'Akpan',
    sex: 'MALE',
    role: 'SECURITY',
    roleCategory: 'SUPPORT',
    department: 'SECURITY',
    shift: 'NIGHT',
  },
];

/** Health details for every third student, chosen by admission order so the random sequence stays as it was. */
const BLOOD_TYPES = ['O+', 'A+', 'B+', 'O-', 'AB+', 'A-'] as const;
const GENOTYPES = ['AA', 'AS', 'AA', 'SS', 'AC'] as const;
const ALLERGIES = ['peanuts', 'dust', 'penicillin', 'pollen', 'shellfish'] as const;
const CONDITIONS = [[], ['asthma'], [], ['eczema']] as const;

function healthInfoOf(admitted: number) {
  const n = admitted / 3;
  return {
    bloodType: BLOOD_TYPES[n % BLOOD_TYPES.length],
    genotype: GENOTYPES[n % GENOTYPES.length],
    allergies: [ALLERGIES[n % ALLERGIES.length]],
    medicalConditions: [...CONDITIONS[n % CONDITIONS.length]],
    emergencyContact: `0803${String(5550000 + admitted).padStart(7, '0')}`,
  };
}

/** The other parent of every third student, at the same address. */
function secondGuardian(admitted: number, lastName: string, street: string) {
  const father = admitted % 2 === 0;
  return {
    name: `${father ? 'Mr' : 'Mrs'} ${father ? 'Samuel' : 'Esther'} ${lastName}`,
    phone: `0812${String(4440000 + admitted).padStart(7, '0')}`,
    email: `${lastName}.parent${admitted}@example.test`.toLowerCase(),
    relationship: father ? 'Father' : 'Mother',
    address: `${street}, Ikeja`,
  };
}

const DEMO_SEED = 20240901;

/**
 * The first calendar year of the school year that holds `today`: a school year runs from September
 * to July, so until August it is the year before. The only date the demo takes from the clock.
 */
export function schoolYearOf(today: Date): number {
  return today.getUTCMonth() >= 8 ? today.getUTCFullYear() : today.getUTCFullYear() - 1;
}

const day = (year: number, month: number, date: number) =>
  `${year}-${String(month).padStart(2, '0')}-${String(date).padStart(2, '0')}`;

/** This school year's breaks, by term: a mid-term break in each, and two public holidays in term time. */
const holidaysOf = (year: number): Array<Array<[string, string, string]>> => [
  [
    ['Independence Day', day(year, 10, 1), day(year, 10, 1)],
    ['Mid-term break', day(year, 10, 26), day(year, 10, 30)],
  ],
  [['Mid-term break', day(year + 1, 2, 16), day(year + 1, 2, 20)]],
  [
    ["Workers' Day", day(year + 1, 5, 1), day(year + 1, 5, 1)],
    ['Mid-term break', day(year + 1, 6, 8), day(year + 1, 6, 12)],
  ],
];

/** When each CASS component's scores are due: the CAs a third and two thirds into the term, the exam at its end. */
function cassDueDates(from: string, to: string): string[] {
  const start = Date.parse(from);
  const length = Date.parse(to) - start;
  return CASS.map((_, i) =>
    new Date(i === CASS.length - 1 ? start + length : start + (length * (i + 1)) / CASS.length)
      .toISOString()
      .slice(0, 10),
  );
}

/** The three terms of the session that starts in September of `year`. */
const termsOf = (year: number): Array<[string, string, string]> => [
  ['First Term', day(year, 9, 8), day(year, 12, 18)],
  ['Second Term', day(year + 1, 1, 8), day(year + 1, 4, 4)],
  ['Third Term', day(year + 1, 4, 27), day(year + 1, 7, 24)],
];

/** Days from today of the birthdays the first section's class dashboard shows: today, soon and just past. */
const BIRTHDAYS_THIS_WEEK = [0, 1, 3, -2];

/**
 * The date of birth, in `birthYear`, of the `n`th student of the first section when that student is
 * one of those with a birthday this week; null otherwise.
 */
function birthdayThisWeek(today: Date, birthYear: number, n: number): string | null {
  const offset = BIRTHDAYS_THIS_WEEK[n];
  if (offset === undefined) return null;
  const date = new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate() + offset));
  return day(birthYear, date.getUTCMonth() + 1, date.getUTCDate());
}

/**
 * Seeds the demo school every area builds on: the administrator; last year's session (closed) and
 * this year's (active), three terms each; six classes of two sections with twenty students each
 * (admission numbers, dates of birth, guardians); nine subjects; ten teachers with their subjects,
 * classes and sections; three non-teaching staff in different roles. Sign-ins exist for the demo
 * accounts only. Everything but the ids and the dates of this school year comes from a seeded
 * random, so the school is the same at every seeding; `today` places the school year.
 */
export async function seedDemoSchool(storage: Storage, today = new Date()): Promise<DemoSchool> {
  // The three hashes are made side by side: they are most of the time a seeding takes.
  const [admin, teacher, staff] = await Promise.all(
    (['admin', 'teacher', 'non-teaching-staff'] as const).map((role) => hashPassword(DEMO_PASSWORDS[role])),
  );
  const hashes = { admin, teacher, staff };
  const random = seededRandom(DEMO_SEED);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  const digits = (n: number) => Array.from({ length: n }, () => Math.floor(random() * 10)).join('');
  const phone = () => `080${digits(8)}`;
  const year = schoolYearOf(today);

  return storage.transaction(() => {
    const schoolId = newId();
    const joinCode = 'DEMO42';
    const put = (collection: string, data: Record<string, unknown>, id = newId()) => {
      storage.saveDocument(collection, id, schoolId, { schoolId, ...data });
      return id;
    };
    const accounts: DemoAccount[] = [];
    const signIn = (account: Omit<DemoAccount, 'password'>, hash: string) => {
      insertCredential(storage, {
        userId: account.id,
        role: account.role,
        email: account.email,
        schoolId,
        hash,
        status: 'ACTIVE',
      });
      accounts.push({ ...account, password: DEMO_PASSWORDS[account.role] });
    };

    // Sessions: last year's closed at its last term, this year's at the term today falls in.
    const seedSession = (start: number, active: boolean) => {
      const sessionId = newId();
      const terms = termsOf(start);
      const cassIdsByTerm: string[][] = [];
      // This year's terms carry their breaks and the days CASS scores are due; last year's stay as they closed.
      const breaks = active ? holidaysOf(start) : [];
      const termIds = terms.map(([name, from, to], index) => {
        const termId = newId();
        const due = active ? cassDueDates(from, to) : [];
        const cassIds = CASS.map(([cassName, percentage], i) =>
          put('cass', { name: cassName, percentage, termId, dueDate: due[i] ?? null }),
        );
        cassIdsByTerm.push(cassIds);
        const holidays = (breaks[index] ?? []).map(([title, startDate, endDate]) => ({
          id: newId(),
          title,
          startDate,
          endDate,
        }));
        return put('terms', { name, sessionId, start: from, end: to, cassIds, holidays }, termId);
      });
      const todayKey = day(today.getUTCFullYear(), today.getUTCMonth() + 1, today.getUTCDate());
      const currentTerm = active ? Math.max(0, terms.filter(([, from]) => from <= todayKey).length - 1) : 2;
      put(
        'sessions',
        { year: start, currentTerm, description: `${start}/${start + 1} Session`, isActive: active, termIds },
        sessionId,
      );
      return { sessionId, termIds, cassIdsByTerm, currentTerm, terms };
    };
    const previous = seedSession(year - 1, false);
    const current = seedSession(year, true);
    const { sessionId, termIds } = current;

    const established = day(year - 1, 9, 1);
    put(
      'schools',
      {
        name: 'Mirevald Demo College',
        email: 'admin@demo.school',
        phone: '08012345678',
        role: 'admin',
        isActive: true,
        joinCode,
        dateCreated: `${established}T08:00:00.000Z`,
        emailVerification: { verified: true, verifiedAt: `${established}T08:05:00.000Z` },
        accountSetup: FLAGS_DONE,
        address: { street: '12 Allen Avenue', city: 'Ikeja', state: 'Lagos', country: 'Nigeria', zip: '100001' },
        branding: { themeColor: '#1f6feb', logo: null, banner: null, stamp: null, signature: null },
        session: sessionId,
        educationSystem: EDUCATION_SYSTEM,
        systemConfiguration: {
          allowParentAccess: false,
          enableGradingOverrides: false,
          enableOnlineExams: true,
          noOfPeriods: 8,
          privacy: false,
          signupOption: true,
          parentCommunication: { newsletterFrequency: 'monthly', parentNotifications: true },
        },
        reportPreferences: structuredClone(DEMO_REPORT_PREFERENCES),
        ...structuredClone(DEMO_ATTENDANCE),
      },
      schoolId,
    );
    storage.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, { ...DEMO_CASS_SCORE_RULES });
    storage.saveDocument(ID_CARD_SETTINGS, schoolId, schoolId, { ...DEMO_ID_CARD_SETTINGS });
    // One class corrected by hand, so the grade-levels settings show both kinds of row.
    storage.saveDocument(GRADE_LEVEL_CORRECTIONS, schoolId, schoolId, { byClass: { [CLASSES[0][0]]: 6 } });
    // A week of periods for each category, so the fixed-period editor opens on real periods.
    for (const { name } of EDUCATION_SYSTEM.categories) {
      const id = newId();
      const now = storage.stamp();
      const stamp = new Date(now).toISOString();
      const data = { schoolId, school: { id: schoolId }, category: name, version: 1, constraints: demoPeriodWeek() };
      storage.putRecord({
        collection: 'timetable_constraints',
        id,
        schoolId,
        updatedMs: now,
        deleted: false,
        version: 1,
        data: { ...data, id, createdAt: stamp, updatedAt: stamp },
      });
    }
    signIn({ role: 'admin', id: schoolId, name: 'Mirevald Demo College', email: 'admin@demo.school' }, hashes.admin);

    const subjectIds = SUBJECTS.map(([name, category, type, code, description]) =>
      put('subjects', { name, category, type, code, description, isElective: category === 'ELECTIVE' }),
    );

    // Ids first: classes, sections and teachers name each other.
    const classIds = CLASSES.map(() => newId());
    const sectionIds = CLASSES.map(() => SECTIONS.map(() => newId()));
    const classSectionIds = sectionIds.flat();
    const teacherIds = TEACHERS.map(() => newId());
    // A teacher leads at most one section: the sections past the number of teachers have no class teacher.
    const classTeacherOf = (sectionIndex: number): string | null => teacherIds[sectionIndex] ?? null;

    TEACHERS.forEach((t, i) => {
      const id = teacherIds[i];
      const email = t.email ?? `${t.firstName}.${t.lastName}@demo.school`.toLowerCase();
      const ledSection = classSectionIds.findIndex((_, s) => classTeacherOf(s) === id);
      put(
        'teachers',
        {
          title: t.title,
          firstName: t.firstName,
          lastName: t.lastName,
          sex: t.sex,
          email,
          phone: phone(),
          status: APPROVED_STAFF,
          isActive: true,
          staffType: 'Teacher',
          role: DEFAULT_TEACHER_ROLE,
          subjectIds: [subjectIds[t.subject]],
          specialization: SUBJECTS[t.subject][0],
          classTeacher: ledSection >= 0,
          classSectionId: ledSection >= 0 ? classSectionIds[ledSection] : null,
          employmentDate: day(year - 1 - (i % 6), 9, 1),
          employmentType: t.employmentType ?? 'FULL_TIME',
          department: t.department,
          qualifications: [{ id: newId(), degree: t.degree[0], institution: t.degree[1], year: t.degree[2] }],
          studentRatings: t.ratings,
          teachingLoad: t.load,
          attendanceRate: t.attendance,
          ...demoTeacherDetails(i, t.firstName, t.lastName),
        },
        id,
      );
      put('subject_assignments', {
        subjectId: subjectIds[t.subject],
        teacherId: id,
        classes: [...t.classes],
      });
      if (t.email) signIn({ role: 'teacher', id, name: `${t.firstName} ${t.lastName}`, email }, hashes.teacher);
    });
    seedDemoStaffEmails(
      storage,
      teacherIds.map((id) => ({ id, email: String(storage.getRecord('teachers', id)?.data.email ?? '') })),
    );

    const staffIds = STAFF.map((member, i) => {
      const email = member.email ?? `${member.firstName}.${member.lastName}@demo.school`.toLowerCase();
      const id = put('non_teaching_staff', {
        title: member.title,
        firstName: member.firstName,
        lastName: member.lastName,
        sex: member.sex,
        email,
        phone: phone(),
        status: APPROVED_STAFF,
        isActive: true,
        staffType: 'NonTeachingStaff',
        role: member.role,
        roleCategory: member.roleCategory,
        department: member.department,
        shift: member.shift,
        employmentDate: day(year - 2 - i, 9, 1),
        employmentType: 'FULL_TIME',
        permissions: [...(member.permissions ?? [])],
        ...demoStaffExtras(i, today.getTime()),
      });
      if (member.email) {
        const name = `${member.firstName} ${member.lastName}`;
        signIn({ role: 'non-teaching-staff', id, name, email }, hashes.staff);
      }
      return id;
    });
    seedDemoSupervision(storage, schoolId, staffIds);
    seedDemoTeachingAids(
      put,
      TEACHERS.map((t, i) => ({ id: teacherIds[i], subjectId: subjectIds[t.subject] })),
      today.getTime(),
    );
    const removedTeacherId = put('teachers', {
      ...REMOVED_DEMO_TEACHER,
      // A fixed number: the seeded random sequence the later records draw from stays as it was.
      phone: '08035550199',
      status: 'INACTIVE',
      isActive: false,
      staffType: 'Teacher',
      role: DEFAULT_TEACHER_ROLE,
      classTeacher: false,
      classSectionId: null,
      employmentDate: day(year - 4, 9, 1),
      employmentType: 'FULL_TIME',
      department: 'Sciences',
      permissions: [],
    });
    insertCredential(storage, {
      userId: removedTeacherId,
      role: 'teacher',
      email: REMOVED_DEMO_TEACHER.email,
      schoolId,
      hash: hashes.teacher,
      status: 'INACTIVE',
    });

    CLASSES.forEach(([name, category], c) => {
      sectionIds[c].forEach((id, s) =>
        put(
          'class_sections',
          { classId: classIds[c], section: SECTIONS[s], department: null, classTeacherId: classTeacherOf(c * 2 + s) },
          id,
        ),
      );
      put('classes', { name, category, classNum: c, year, status: 'ACTIVE', sectionIds: sectionIds[c] }, classIds[c]);
    });

    // Twenty students a section; the first of each of the first twelve sections keeps an old name.
    const studentIds: string[] = [];
    let admitted = 0;
    classSectionIds.forEach((sectionId, s) => {
      const c = Math.floor(s / SECTIONS.length);
      const yearAdmitted = year - c;
      for (let n = 0; n < STUDENTS_PER_SECTION; n += 1) {
        const sex: Sex = random() < 0.5 ? 'FEMALE' : 'MALE';
        const [firstName, lastName, studentSex] =
          n === 0 && s < FIRST_STUDENTS.length
            ? FIRST_STUDENTS[s]
            : [pick(sex === 'FEMALE' ? GIRLS : BOYS), pick(FAMILIES), sex];
        admitted += 1;
        const street = `${1 + Math.floor(random() * 90)} ${pick(STREETS)}`;
        const guardian = `${pick(['Mr', 'Mrs', 'Dr'])} ${pick(random() < 0.5 ? GIRLS : BOYS)} ${lastName}`;
        const drawnDob = day(year - 11 - c, 1 + Math.floor(random() * 12), 1 + Math.floor(random() * 28));
        studentIds.push(
          put('students', {
            firstName,
            lastName,
            sex: studentSex,
            studentId: `DMC/${yearAdmitted}/${String(admitted).padStart(3, '0')}`,
            dob: s === 0 ? (birthdayThisWeek(today, year - 11 - c, n) ?? drawnDob) : drawnDob,
            classId: sectionId,
            status: 'ACTIVE',
            isActive: true,
            yearAdmitted,
            address: { street, city: 'Ikeja', state: 'Lagos' },
            guardians: [
              {
                name: guardian,
                phone: phone(),
                email: `${lastName}.family${admitted}@example.test`.toLowerCase(),
                relationship: pick(RELATIONS),
                address: `${street}, Ikeja`,
              },
              ...(admitted % 3 === 0 ? [secondGuardian(admitted, lastName, street)] : []),
            ],
            ...(admitted % 3 === 0 ? { healthInfo: healthInfoOf(admitted) } : {}),
          }),
        );
      }
    });

    const { alumniIds, deactivatedIds } = seedDemoStudentRecords(storage, put, {
      studentIds,
      perSection: STUDENTS_PER_SECTION,
      classSectionIds,
      year,
      graduatedAt: `${previous.terms[2][2]}T15:00:00.000Z`,
      graduatingSession: previous.sessionId,
    });

    const term = current.terms[current.currentTerm];
    const exams = seedDemoExams(put, {
      schoolId,
      sessionId,
      termId: termIds[current.currentTerm],
      termName: term[0],
      termEnd: term[2],
      examCassId: current.cassIdsByTerm[current.currentTerm][CASS.findIndex(([name]) => name === 'Exam')],
      subjects: SUBJECTS.map(([name], i) => ({ id: subjectIds[i], name })),
      teacherIds,
    });
    seedDemoQuestions(put, {
      examId: exams.examId,
      termId: termIds[current.currentTerm],
      examTypeOf: exams.typeIdOf,
      subjectIdOf: (name) => subjectIds[SUBJECTS.findIndex(([subject]) => subject === name)],
      mathsTeacherId: teacherIds[0],
      englishTeacherId: teacherIds[1],
      jss1aStudentIds: studentIds.slice(0, STUDENTS_PER_SECTION),
    });
    seedDemoGradeReviews(put, {
      examId: exams.examId,
      termId: termIds[current.currentTerm],
      examTypeId: exams.typeIdOf('English Language'),
      subjectId: subjectIds[SUBJECTS.findIndex(([subject]) => subject === 'English Language')],
      englishTeacherId: teacherIds[1],
      studentIds: studentIds.slice(3 * STUDENTS_PER_SECTION, 4 * STUDENTS_PER_SECTION),
      today,
    });
    seedDemoSittings(storage, put, {
      examId: exams.examId,
      examTypeId: exams.typeIdOf('Mathematics'),
      studentIds: studentIds.slice(0, STUDENTS_PER_SECTION),
    });
    const schemePlace = {
      termId: termIds[current.currentTerm],
      subjectIdOf: (name: string) => subjectIds[SUBJECTS.findIndex(([subject]) => subject === name)],
      mathsTeacherId: teacherIds[0],
      englishTeacherId: teacherIds[1],
      secondMathsTeacherId: teacherIds[TEACHERS.findIndex((t, i) => i > 0 && t.subject === TEACHERS[0].subject)],
    };
    seedDemoSchemes(put, schemePlace);
    seedDemoSchemeDraft(put, schemePlace);
    const teacherOf = (subject: string) => teacherIds[TEACHERS.findIndex((t) => SUBJECTS[t.subject][0] === subject)];
    seedDemoSchemeReview(
      put,
      { ...schemePlace, scienceTeacherId: teacherOf('Basic Science'), now: Date.now() },
      teacherOf('Social Studies'),
    );
    seedDemoSchemeImports(put, {
      ...schemePlace,
      importedTermId: termIds[current.currentTerm + 1] ?? termIds[current.currentTerm - 1],
      schoolId,
      scienceTeacherId: teacherOf('Basic Science'),
      now: Date.now(),
    });
    seedDemoLearningContent(put, {
      ...schemePlace,
      schoolId,
      scienceTeacherId: teacherOf('Basic Science'),
      now: Date.now(),
    });
    // Weeks are versioned records: a save names the version it was made on, so each starts at one.
    storage.db
      .prepare("UPDATE records SET version = 1 WHERE collection = 'scheme_of_work_weeks' AND version IS NULL")
      .run();
    seedDemoTeachingQuality(storage, put, {
      schoolId,
      schoolName: 'Mirevald Demo College',
      termId: schemePlace.termId,
      teacherIds,
      classSectionIds,
      subjectIdOf: schemePlace.subjectIdOf,
      today,
    });

    const registered = seedDemoCandidates(put, { year, examTypeId: exams.typeIdOf('Mathematics') });
    const resultTerm = (session: typeof current, t: number) => ({
      sessionId: session.sessionId,
      termId: session.termIds[t],
      termName: session.terms[t][0],
      termEnd: session.terms[t][2],
    });
    const entranceCandidates = seedDemoResults(put, {
      pastTerms: [
        ...previous.terms.map((_, t) => resultTerm(previous, t)),
        ...current.terms.slice(0, current.currentTerm).map((_, t) => resultTerm(current, t)),
      ],
      currentTerm: resultTerm(current, current.currentTerm),
      currentExamId: exams.examId,
      currentPaperOf: exams.typeIdOf,
      subjectIdOf: (name) => subjectIds[SUBJECTS.findIndex(([subject]) => subject === name)],
      studentsByLevel: [0, 1, 2].map((c) =>
        studentIds.slice(c * 2 * STUDENTS_PER_SECTION, (c + 1) * 2 * STUDENTS_PER_SECTION),
      ),
      entranceExamId: exams.entranceExamId,
      entrancePaperId: exams.entrancePaperId,
      candidateIds: registered,
      teacherIds,
      year,
    });
    const candidateIds = [...registered, ...entranceCandidates];
    seedDemoMessaging(storage, schoolId, studentIds, today);
    seedDemoAttendance(storage, {
      schoolId,
      classSectionIds,
      studentIds,
      sectionLabels: CLASSES.flatMap(([name]) => SECTIONS.map((section) => `${name} Section ${section}`)),
    });
    // Terminal reports: published for JSS 1 last session's third term, submitted for JSS 2 A this term.
    const reportSubjects = REPORT_SUBJECTS.map((name) => subjectIds[SUBJECTS.findIndex(([s]) => s === name)]);
    const reportTerms = [
      {
        sectionIds: sectionIds[0],
        termId: previous.termIds[2],
        sessionId: previous.sessionId,
        cassIds: previous.cassIdsByTerm[2],
        status: 'REVIEWED' as const,
        at: `${previous.terms[2][2]}T15:00:00.000Z`,
      },
      {
        sectionIds: [sectionIds[1][0]],
        termId: termIds[current.currentTerm],
        sessionId,
        cassIds: current.cassIdsByTerm[current.currentTerm],
        status: 'SUBMITTED' as const,
        at: today.toISOString(),
      },
    ];
    for (const term of reportTerms) {
      seedDemoTerminalReports(storage, put, {
        schoolId,
        subjectIds: reportSubjects,
        term,
        random,
        policy: DEMO_CASS_SCORE_RULES,
      });
    }

    // The demo teachers' own classes hold drafts, the last class's two are waiting for review.
    seedDemoTimetables(
      storage,
      schoolId,
      classSectionIds.map((id, s) => {
        const c = Math.floor(s / SECTIONS.length);
        const category = EDUCATION_SYSTEM.categories.find((entry) => entry.classes.includes(CLASSES[c][0]))!.name;
        const status = s < 2 ? 'DRAFT' : s >= classSectionIds.length - 2 ? 'SUBMITTED' : 'APPROVED';
        return { id, level: c, category, status };
      }),
      TEACHERS.map((t, i) => ({ subjectId: subjectIds[t.subject], teacherId: teacherIds[i], classes: t.classes })),
      today.toISOString(),
      demoTeacherTimes(TEACHERS.map((t, i) => ({ id: teacherIds[i], firstName: t.firstName }))),
    );
    seedDemoTimetableReview(storage, schoolId, {
      teacherId: teacherIds[0],
      subjectId: subjectIds[TEACHERS[0].subject],
      clashSections: [classSectionIds[0], classSectionIds[1]],
      queuedSection: classSectionIds[classSectionIds.length - 1],
      today,
    });
    const facilityIds = DEMO_FACILITIES.map((facility) =>
      put('facilities', { ...facility, ...DEMO_FACILITY_DETAILS[String(facility.name)] }),
    );
    for (const facility of DEMO_MORE_FACILITIES) put('facilities', { ...facility });
    seedDemoEquipment(put, { schoolId, today });

    // The register of the classes the two demo teacher accounts lead.
    const currentTermId = termIds[current.currentTerm];
    seedDemoHallBookings(put, { hallId: facilityIds[0], termId: currentTermId, today });
    const [, termStart, termEnd] = current.terms[current.currentTerm];
    seedDemoAttendanceRegister(put, {
      termId: currentTermId,
      start: termStart,
      end: termEnd,
      holidays: (storage.getRecord('terms', currentTermId)?.data.holidays ?? []) as Array<Record<string, unknown>>,
      sections: classSectionIds.slice(0, 2).map((id, s) => ({
        id,
        studentIds: studentIds.slice(s * STUDENTS_PER_SECTION, (s + 1) * STUDENTS_PER_SECTION),
      })),
      today,
      random,
    });

    seedDemoStaffAttendance(put, {
      termId: currentTermId,
      start: termStart,
      end: termEnd,
      holidays: (storage.getRecord('terms', currentTermId)?.data.holidays ?? []) as Array<Record<string, unknown>>,
      today,
      random: seededRandom(DEMO_SEED + 44),
      teacherIds,
      staffIds,
    });

    // Weekly reports of the last four weeks for JSS 1 A and JSS 2 A, from acknowledged to draft.
    seedDemoWeeklyReports(put, {
      schoolId,
      sections: [0, 2].map((s) => ({
        id: classSectionIds[s],
        teacherId: classTeacherOf(s),
        studentIds: studentIds.slice(s * STUDENTS_PER_SECTION, (s + 1) * STUDENTS_PER_SECTION),
      })),
      termId: currentTermId,
      subjects: reportSubjects.map((id, i) => ({ id, name: REPORT_SUBJECTS[i] })),
      today,
      random: seededRandom(DEMO_SEED + 64),
    });

    // Three JSS 1 A students' grades week by week, for their grades page and progress tracker.
    seedDemoGradeHistory(put, {
      studentIds: studentIds
        .slice(0, STUDENTS_PER_SECTION)
        .filter((id) => !deactivatedIds.includes(id))
        .slice(0, 3),
      subjectIds: reportSubjects,
      terms: [previous, current].flatMap((session) =>
        session.terms.map(([, from, to], t) => ({ termId: session.termIds[t], from, to })),
      ),
      today,
      random: seededRandom(DEMO_SEED + 73),
    });

    // Reports waiting for the administrator: a few students of JSS 2 B and JSS 3 A over the last three
    // weeks (reviewed and sent, reviewed, submitted), and two that a failed generation left without subjects.
    const awaiting = [3, 4].map((s) => ({
      id: classSectionIds[s],
      teacherId: classTeacherOf(s),
      studentIds: studentIds.slice(s * STUDENTS_PER_SECTION, s * STUDENTS_PER_SECTION + 4),
    }));
    seedDemoWeeklyReports(put, {
      schoolId,
      sections: awaiting,
      termId: currentTermId,
      subjects: reportSubjects.map((id, i) => ({ id, name: REPORT_SUBJECTS[i] })),
      today,
      random: seededRandom(DEMO_SEED + 71),
      weekStatuses: [
        { status: 'REVIEWED', sent: true },
        { status: 'REVIEWED', sent: false },
        { status: 'SUBMITTED', sent: false },
      ],
    });
    seedDemoFailedGenerations(put, {
      sectionId: awaiting[1].id,
      teacherId: awaiting[1].teacherId,
      studentIds: studentIds.slice(4 * STUDENTS_PER_SECTION + 4, 4 * STUDENTS_PER_SECTION + 6),
      termId: currentTermId,
      today,
    });

    // Mid-term reports: this term's for JSS 1 A and JSS 3 B, mixed statuses; last term's, reviewed, for JSS 1 A.
    const sectionOf = (s: number) => ({
      id: classSectionIds[s],
      teacherId: classTeacherOf(s),
      studentIds: studentIds.slice(s * STUDENTS_PER_SECTION, (s + 1) * STUDENTS_PER_SECTION),
    });
    const lastTerm =
      current.currentTerm > 0
        ? { termId: termIds[current.currentTerm - 1], dates: current.terms[current.currentTerm - 1] }
        : { termId: previous.termIds[2], dates: previous.terms[2] };
    seedDemoMidTermReports(put, {
      terms: [
        { termId: currentTermId, start: termStart, end: termEnd, sections: [sectionOf(0), sectionOf(5)] },
        {
          termId: lastTerm.termId,
          start: lastTerm.dates[1],
          end: lastTerm.dates[2],
          sections: [sectionOf(0)],
          status: 'REVIEWED',
        },
      ],
      subjects: reportSubjects.map((id, i) => ({ id, name: REPORT_SUBJECTS[i] })),
      random: seededRandom(DEMO_SEED + 65),
    });

    const { parentIds, pendingLinkIds } = seedDemoParents(put, studentIds, today.toISOString());
    // What those parents did with the published terminal reports: most reached, half opened, some acknowledged.
    seedDemoParentSignals(storage, put, schoolId);

    // Two staff who signed themselves up with the join code (with the demo passwords) and wait.
    const pending = (role: 'teacher' | 'non-teaching-staff', data: Record<string, unknown>, hash: string) => {
      const email = `${String(data.firstName)}.${String(data.lastName)}@signup.example.test`.toLowerCase();
      const id = put(role === 'teacher' ? 'teachers' : 'non_teaching_staff', {
        ...data,
        email,
        phone: phone(),
        status: 'PENDING',
        isActive: false,
      });
      insertCredential(storage, { userId: id, role, email, schoolId, hash, status: 'PENDING' });
      return id;
    };
    const pendingTeacherId = pending(
      'teacher',
      {
        firstName: 'Obiageli',
        lastName: 'Ekanem',
        staffType: 'Teacher',
        role: DEFAULT_TEACHER_ROLE,
        department: 'Sciences',
      },
      hashes.teacher,
    );
    const pendingStaffId = pending(
      'non-teaching-staff',
      {
        firstName: 'Ebiere',
        lastName: 'Tamuno',
        staffType: 'NonTeachingStaff',
        role: 'SECURITY',
        roleCategory: 'SUPPORT',
      },
      hashes.staff,
    );
    // A holiday this term, and the first demo teacher's lesson records of the weeks before this one.
    seedDemoLessonAttendance(storage, {
      schoolId,
      termId: currentTermId,
      termStart,
      teacherId: teacherIds[0],
      today,
      random: seededRandom(DEMO_SEED + 41),
    });
    // This term's CASS scores entered so far in Mathematics and English Language, JSS 1 to JSS 3.
    seedDemoCassScores(storage, put, {
      schoolId,
      termId: currentTermId,
      sessionId,
      cassIds: current.cassIdsByTerm[current.currentTerm],
      sectionsByLevel: sectionIds.slice(0, 3),
      subjectIds: [
        subjectIds[SUBJECTS.findIndex(([s]) => s === 'Mathematics')],
        subjectIds[SUBJECTS.findIndex(([s]) => s === 'English Language')],
      ],
      random: seededRandom(DEMO_SEED + 61),
    });
    // Houses, student points settings and this term's disciplinary incidents in JSS 1 to JSS 3.
    seedDemoDiscipline(put, {
      schoolId,
      schoolName: String(storage.getRecord('schools', schoolId)?.data.name ?? ''),
      termId: currentTermId,
      sessionId,
      termStart,
      today,
      studentIds: studentIds.slice(0, 3 * SECTIONS.length * STUDENTS_PER_SECTION),
    });
    seedDemoDuties(storage, {
      schoolId,
      adminId: schoolId,
      gateTeacherId: teacherIds[0],
      gateSupervisorId: teacherIds[2],
      libraryStaffId: staffIds[0],
      newPhoneTeacherId: teacherIds[1],
      today,
    });
    seedDemoMemory(storage, { schoolId, teacherIds: [teacherIds[0], teacherIds[1]], today });
    seedDemoHealth(storage, {
      schoolId,
      schoolName: 'Mirevald Demo College',
      country: 'Nigeria',
      educationSystem: EDUCATION_SYSTEM.system,
      teacherId: teacherIds[0],
      teacherName: `${TEACHERS[0].firstName} ${TEACHERS[0].lastName}`,
      reportsStaffId: staffIds[1],
      reportsStaffName: `${STAFF[1].firstName} ${STAFF[1].lastName}`,
      today,
    });
    seedDemoContinuity(storage, { schoolId, managerTeacherId: teacherIds[0], today });
    seedDemoTeacherActivity(storage, {
      schoolId,
      teachers: TEACHERS.map((t, i) => ({
        id: teacherIds[i],
        subject: SUBJECTS[t.subject][0],
        classNames: t.classes.map((c) => CLASSES[c]?.[0] ?? ''),
      })),
      today,
      random: seededRandom(DEMO_SEED + 91),
    });
    // Boarders come from the senior classes (SS 1 to SS 3), current students only.
    seedDemoHostel(storage, put, {
      schoolId,
      sessionId,
      students: studentIds
        .slice(6 * STUDENTS_PER_SECTION)
        .filter((id) => !deactivatedIds.includes(id))
        .map((id) => ({ id, sex: storage.getRecord('students', id)?.data.sex })),
      staffIds,
      teacherIds: teacherIds.slice(4, 8),
      today,
    });
    seedDemoControlRoom(storage, put, {
      schoolId,
      termId: currentTermId,
      lateRegisters: [0, 1].map((s) => ({ sectionId: classSectionIds[s], teacherId: teacherIds[s] })),
      awayCandidates: teacherIds.slice(3).filter((_, i) => i !== 2),
      pendingTeacher: { id: pendingTeacherId, name: 'Obiageli Ekanem' },
      yesterdaySection: classSectionIds[2],
      today,
    });
    seedDemoLibrary(storage, put, { schoolId, studentIds, teacherIds, librarianId: staffIds[1], today });
    // Fees: last year's terms billed to one section (JSS 2 A), this term to every current student.
    seedDemoFinance(storage, put, {
      schoolId,
      bursarId: staffIds[0],
      students: studentIds
        .map((id, i) => ({ id, classNum: Math.floor(i / (SECTIONS.length * STUDENTS_PER_SECTION)) }))
        .filter(({ id }) => !deactivatedIds.includes(id)),
      lastYearStudents: studentIds.slice(2 * STUDENTS_PER_SECTION, 3 * STUDENTS_PER_SECTION),
      lastYear: {
        sessionId: previous.sessionId,
        terms: previous.termIds.map((id, t) => ({ id, start: previous.terms[t][1], end: previous.terms[t][2] })),
      },
      thisTerm: { id: currentTermId, sessionId, start: termStart },
      seniorClassIds: classIds.slice(3),
      today,
      random: seededRandom(DEMO_SEED + 53),
    });
    seedDemoScholarships(storage, put, {
      schoolId,
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)).slice(5),
      today,
    });
    // The fleet: the security officer and two teachers drive, two teachers ride along as attendants.
    const vehicleIds = seedDemoTransport(put, {
      schoolId,
      today,
      driverIds: [staffIds[2], teacherIds[7], teacherIds[9]],
      attendantIds: [teacherIds[8], teacherIds[6]],
    });
    seedDemoMaintenance(storage, put, { schoolId, today, vehicleIds });
    seedDemoWelfare(storage, put, {
      schoolId,
      today,
      nurseTeacherId: teacherIds[0],
      deskStaffId: staffIds[0],
      studentIds: [3, 25, 47, 61, 88, 102, 119].map((n) => studentIds[n]),
      otherStaffId: staffIds[2],
    });
    seedDemoAwards(storage, put, {
      schoolId,
      mathematicsId: subjectIds[0],
      previousSessionId: previous.sessionId,
      studentIds,
      teacherIds,
      staffIds,
    });
    // Interhouse sports: last year's finished meet and this year's coming one, with two officials.
    seedDemoSports(storage, put, {
      schoolId,
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)),
      officialIds: [teacherIds[2], teacherIds[3]],
      lastYearDay: previous.terms[1][1],
      today,
    });

    // Student points settings, a term of student-app activity and this term's house points.
    seedDemoEngagement(storage, put, {
      schoolId,
      adminId: schoolId,
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)),
      termId: currentTermId,
      termStart,
      today,
      random: seededRandom(DEMO_SEED + 106),
    });
    // Challenges, a Double-XP weekend, badges, shop prizes with requests and Fact or Fiction statements.
    seedDemoEngagementRewards(storage, put, {
      schoolId,
      adminId: schoolId,
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)),
      classSectionIds,
      teacherIds,
      today,
    });
    // Register days turned into absences for two chronic absentees, so the at-risk list has students flagged.
    seedDemoRisk(storage, put, {
      schoolId,
      adminId: schoolId,
      termId: currentTermId,
      absenteeIds: [studentIds[2], studentIds[STUDENTS_PER_SECTION + 3]],
    });
    seedDemoLearningActivity(put, {
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)),
      termStart,
      today,
      random: seededRandom(DEMO_SEED + 92),
    });
    seedDemoVoting(storage, put, {
      schoolId,
      today,
      studentIds,
      previousSessionId: previous.sessionId,
      currentSessionId: current.sessionId,
      currentTermId: current.termIds[current.currentTerm],
    });
    seedDemoClubs(storage, put, {
      schoolId,
      today,
      studentIds: studentIds.filter((id) => !deactivatedIds.includes(id)),
      teacherIds,
      currentTermId: current.termIds[current.currentTerm],
    });

    // ID cards for the first sections' current students and for every staff member.
    seedDemoIdCards(storage, {
      schoolId,
      studentIds: studentIds
        .slice(0, DEMO_CARDED_SECTIONS * STUDENTS_PER_SECTION)
        .filter((id) => !deactivatedIds.includes(id)),
      staffIds: [...teacherIds, ...staffIds],
      termStart,
      today,
      random: seededRandom(DEMO_SEED + 47),
    });
    const nameOf = (collection: string, id: string) => {
      const data = storage.getRecord(collection, id)?.data ?? {};
      return `${String(data.firstName ?? '')} ${String(data.lastName ?? '')}`.trim();
    };
    seedDemoMovements(storage, {
      schoolId,
      today,
      staff: [
        ...teacherIds.slice(0, 3).map((id) => ({ id, name: nameOf('teachers', id), staffType: 'TEACHER' })),
        ...staffIds.map((id) => ({ id, name: nameOf('non_teaching_staff', id), staffType: 'NON_TEACHING_STAFF' })),
      ],
      students: studentIds.slice(0, 10).map((id) => ({ id, name: nameOf('students', id) })),
    });

    // The school calendar and the announcements, one of them with what the parents did with it.
    seedDemoEvents(storage, put, {
      schoolId,
      year,
      termIds,
      previousTermIds: previous.termIds,
      parentIds,
      today,
    });
    // This month's holiday week and busy day, for the month calendar.
    seedDemoCalendar(put, { schoolId, today, termId: termIds[current.currentTerm] ?? null });

    // This morning's early-warning check, as the alert centre and the health report show it.
    const alertSections = studentDirectory(storage, schoolId).sections;
    seedDemoAlerts(storage, {
      schoolId,
      today,
      termId: termIds[current.currentTerm] ?? null,
      schoolName: 'Mirevald Demo College',
      sections: [0, 1, 2].map((n) => ({ id: classSectionIds[n], label: alertSections.get(classSectionIds[n]) ?? '' })),
      students: [40, 41].map((n) => ({ id: studentIds[n], name: nameOf('students', studentIds[n]) })),
      absentees: [2, 7].map((n) => ({ id: studentIds[n], name: nameOf('students', studentIds[n]) })),
    });

    // Last: the ledger has an entry for what the seeding above recorded.
    seedDemoLedger(storage, { schoolId, studentIds, today, currentTermId: current.termIds[current.currentTerm] });

    return {
      schoolId,
      joinCode,
      accounts,
      sessionId,
      previousSessionId: previous.sessionId,
      termIds,
      classIds,
      classSectionIds,
      subjectIds,
      teacherIds,
      staffIds,
      removedTeacherId,
      studentIds,
      alumniIds,
      candidateIds,
      deactivatedIds,
      parentIds,
      pendingLinkIds,
      pendingTeacherId,
      pendingStaffId,
    };
  });
}
