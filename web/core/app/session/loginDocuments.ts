/**
 * The sign-in operations of teachers and staff, the three token refreshes and
 * the placeholder sign-up of pages without one. The school account's `login`
 * lives with the core mutations.
 */
import { parse } from 'graphql';
import type { Role } from './loginRoles';

export { LOGIN } from '@/core/sync/documents/coreMutations';

export const TEACHER_LOGIN = parse(`mutation teacherLogin($email: String!, $password: String!) {
  teacherLogin(email: $email, password: $password) {
    token
    expiresIn
    teacher {
      address { city state street }
      availability {
        basedOn { id }
        availability { day availablePeriods }
        fixedSchedules { class { id } day event facility { id name } note period subject { id name } type }
      }
      classSectionId dob email id image firstName lastName noOfQuestions noOfStudents noOfSubjects
      questions { id }
      phone schoolId
      school { id }
      updatedAt role title sex permissions effectivePermissions
      subjects { subject { name id } classes }
    }
  }
}`);

export const STAFF_LOGIN = parse(`mutation staffLogin($email: String!, $password: String!) {
  staffLogin(email: $email, password: $password) {
    token
    expiresIn
    role
    staff {
      id staffType firstName lastName email phone dob title sex image status isActive employmentDate
      employmentType salary experienceYears qualification certifications assignedDuties permissions
      effectivePermissions lastLogin createdAt updatedAt
      address { street city state }
      addressCoordinates { lat lng }
      emergencyContact { name phone relationship email address }
      bankDetails { accountName accountNumber bankName }
      school { id name }
      nonTeachingRole roleCategory department shift
      supervisor { id firstName lastName staffType }
      subordinates { id firstName lastName staffType }
      assignedEquipment { id name serialNumber assignedDate }
      license { number type expiryDate }
    }
  }
}`);

export const REFRESH_TOKEN = parse(`mutation RefreshToken { refreshToken { token expiresIn } }`);
export const TEACHER_REFRESH_TOKEN = parse(`mutation TeacherRefreshToken { teacherRefreshToken { token expiresIn } }`);
export const STAFF_REFRESH_TOKEN = parse(`mutation StaffRefreshToken { staffRefreshToken { token expiresIn } }`);

/** Stands in for the sign-up of sign-in pages that have none; never sent. */
export const NOOP_SIGNUP = parse(`mutation NoopSignup { __typename }`);

/** The refresh operation of a role and the root field of its answer; any other role refreshes as the school. */
export function refreshOperationOf(role: Role | string) {
  if (role === 'teacher') return { document: TEACHER_REFRESH_TOKEN, field: 'teacherRefreshToken' };
  if (role === 'non-teaching-staff') return { document: STAFF_REFRESH_TOKEN, field: 'staffRefreshToken' };
  return { document: REFRESH_TOKEN, field: 'refreshToken' };
}
