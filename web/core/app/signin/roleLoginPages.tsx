/**
 * The staff's sign-in pages under "/login". The school account's page carries the sign-up form, so the
 * sign-up area supplies it (`ADMIN_SIGN_IN_SCREEN`).
 */
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { STAFF_LOGIN, TEACHER_LOGIN } from '@/core/app/session/loginDocuments';
import { LoginScreen } from './LoginScreen';

export function TeacherLogin() {
  return (
    <LoginScreen LOGIN_MUTATION={TEACHER_LOGIN} setUser={setTeacher} signupPath="/signup/teacher" role="teacher" />
  );
}

export function NonTeachingStaffLogin() {
  return (
    <LoginScreen
      LOGIN_MUTATION={STAFF_LOGIN}
      setUser={setNonTeachingStaff}
      signupPath="/signup/non-teaching"
      role="non-teaching-staff"
    />
  );
}
