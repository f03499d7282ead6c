/** The three sign-in pages under "/login". */
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import { setSchool } from '@/core/app/store/schoolSlice';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { LOGIN, STAFF_LOGIN, TEACHER_LOGIN } from '@/core/app/session/loginDocuments';
import { LoginScreen } from './LoginScreen';
import { SIGNUP } from '@/features/signup/signupDocuments';
import { useSignupLogic } from '@/features/signup/signupLogic';

// The school account can also sign up in place; the set-up wizard takes the answer over.
export function AdminLogin() {
  const signupLogic = useSignupLogic();
  return (
    <LoginScreen
      LOGIN_MUTATION={LOGIN}
      setUser={setSchool}
      SIGN_UP_MUTATION={SIGNUP}
      signupLogic={signupLogic}
      role="admin"
    />
  );
}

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
