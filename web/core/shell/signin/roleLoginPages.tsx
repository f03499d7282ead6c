/** The three sign-in pages under "/login". */
import { setNonTeachingStaff } from '@/core/shell/store/nonTeachingStaffSlice';
import { setSchool } from '@/core/shell/store/schoolSlice';
import { setTeacher } from '@/core/shell/store/teacherSlice';
import { LOGIN, STAFF_LOGIN, TEACHER_LOGIN } from '@/core/shell/session/loginDocuments';
import { LoginScreen } from './LoginScreen';
import { SIGNUP } from '@/core/shell/signup/signupDocuments';
import { useSignupLogic } from '@/core/shell/signup/signupLogic';

// The school account can also sign up in place; the set-up wizard takes the answer over.
export function AdminLogin() {
  const signupLogic = useSignupLogic();
  return <LoginScreen LOGIN_MUTATION={LOGIN} setUser={setSchool} SIGN_UP_MUTATION={SIGNUP} signupLogic={signupLogic} role="admin" />;
}

export function TeacherLogin() {
  return <LoginScreen LOGIN_MUTATION={TEACHER_LOGIN} setUser={setTeacher} signupPath="/signup/teacher" role="teacher" />;
}

export function NonTeachingStaffLogin() {
  return (
    <LoginScreen LOGIN_MUTATION={STAFF_LOGIN} setUser={setNonTeachingStaff} signupPath="/signup/non-teaching" role="non-teaching-staff" />
  );
}
