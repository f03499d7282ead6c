/** A student form that passes every check, for tests that take away one thing at a time. */
import { EMPTY_STUDENT_FORM, type Guardian, type StudentFormValues } from '../utils/studentForm';

export const GUARDIAN: Guardian = {
  name: 'Bola Ade',
  email: 'bola@example.test',
  phone: '08030000000',
  address: '4 Oak Road',
  relationship: 'mother',
};

/** A registration that passes every group, with the given fields changed. */
export function completeStudentForm(overrides: Partial<StudentFormValues> = {}): StudentFormValues {
  return {
    ...EMPTY_STUDENT_FORM,
    firstName: ' ADA ',
    lastName: 'Obi',
    nationality: 'Nigerian',
    soo: 'Lagos',
    dob: '2012-04-09',
    religion: 'Christian',
    preferredLanguage: 'English',
    hobbies: 'chess, ,football',
    sex: 'FEMALE',
    image: 'http://127.0.0.1/images/a.png',
    street: '12 Palm Avenue',
    city: 'Ikeja',
    state: 'Lagos',
    email: ' Ada@Example.TEST ',
    phone: '0801 234 5678',
    studentId: ' QEN/001 ',
    classId: 'class-1',
    sectionId: 'section-a',
    extracurricular: 'club-1',
    house: 'house-1',
    department: 'Science',
    subjects: ['s1', 's2', 's3', 's4', 's5', 's6'],
    bloodType: 'O+',
    genotype: 'AA',
    allergies: 'peanuts, ,dust',
    medicalConditions: 'asthma',
    emergencyContact: '08011112222',
    guardians: [GUARDIAN],
    ...overrides,
  };
}
