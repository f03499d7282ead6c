import { mdiEmailOutline } from '@mdi/js';
import { useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { Input } from '@/core/ui/kit/Input';
import { titleCase } from '@/core/format/textCase';
import { PasswordField } from './PasswordField';
import styles from './LoginForm.module.css';

export interface LoginFormProps {
  /** The title-cased role, such as "Teacher". */
  header: string;
  loginHandler: (email: string, password: string) => unknown;
  signupHandler?: (email: string, password: string) => unknown;
  loading?: boolean;
  /** Sign-up happens in this form. */
  allowSignup?: boolean;
  /** Sign-up happens on another page. */
  signupPath?: string;
}

/** Whether the sign-in data may be sent: an e-mail of at least 5 characters with "@", a password of at least 4. */
export function isSignInValid(email: string, password: string): boolean {
  return email.length >= 5 && email.includes('@') && password.length >= 4;
}

export function LoginForm({
  header,
  loginHandler,
  signupHandler,
  loading = false,
  allowSignup = false,
  signupPath,
}: LoginFormProps) {
  const navigate = useNavigate();
  const [mode, setMode] = useState<'login' | 'signup'>('login');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [emailTouched, setEmailTouched] = useState(false);
  const [passwordTouched, setPasswordTouched] = useState(false);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (loading) return;
    setEmailTouched(true);
    setPasswordTouched(true);
    if (!isSignInValid(email, password)) return;
    if (mode === 'signup' && allowSignup && signupHandler) signupHandler(email, password);
    else loginHandler(email, password);
  };

  return (
    <form
      className={styles.form}
      onSubmit={submit}
      noValidate
      aria-label={titleCase(`${header} ${mode === 'login' ? 'login' : 'sign up'}`)}
    >
      <h2 className={styles.title}>{titleCase(`${header} ${mode === 'login' ? 'login' : 'sign up'}`)}</h2>
      <Input
        type="email"
        id="signin-email"
        value={email}
        setValue={(value) => setEmail(String(value))}
        placeholderIfValid="Email"
        placeholderIfInvalid="Enter a valid email"
        path={mdiEmailOutline}
        IsTouched={emailTouched}
        setIsTouched={setEmailTouched}
      />
      <PasswordField
        id="signin-password"
        value={password}
        setValue={setPassword}
        touched={passwordTouched}
        setTouched={setPasswordTouched}
        invalidText="Password must be at least six characters"
      />
      <Button type="submit" disabled={loading}>
        {mode === 'login' ? 'Sign in' : 'Sign up'}
      </Button>
      {allowSignup ? (
        <p className={styles.hint}>
          {mode === 'login' ? 'New to MirevaldTanso?' : 'Already have an account?'}
          <button
            type="button"
            className={styles.linkButton}
            onClick={() => setMode(mode === 'login' ? 'signup' : 'login')}
          >
            {mode === 'login' ? 'Sign up' : 'Sign in'}
          </button>
        </p>
      ) : (
        signupPath && (
          <p className={styles.hint}>
            New to MirevaldTanso?
            <button type="button" className={styles.linkButton} onClick={() => navigate(signupPath)}>
              Sign up
            </button>
          </p>
        )
      )}
    </form>
  );
}
