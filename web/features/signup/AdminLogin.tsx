/** The school account's sign-in page: it can also sign the school up in place, and the set-up wizard takes the answer over. */
import { LOGIN } from '@/core/app/session/loginDocuments';
import { LoginScreen } from '@/core/app/signin/LoginScreen';
import { setSchool } from '@/core/app/store/schoolSlice';
import { SIGNUP } from './signupDocuments';
import { useSignupLogic } from './signupLogic';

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
