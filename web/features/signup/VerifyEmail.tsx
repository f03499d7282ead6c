import { useMutation } from '@apollo/client';
import { mdiArrowRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';
import { mergeIntoSchool } from './mergeIntoSchool';
import { RESEND_SIGNUP_CODE, VERIFY_SIGNUP_EMAIL } from './signupDocuments';
import { SignupBackdrop } from './SignupBackdrop';
import styles from './SignupCard.module.css';

export const RESEND_WAIT_SECONDS = 30;
export const MISSING_ACCOUNT = 'Missing account — please sign up again';

/** Keeps the digits of what was typed, at most six. */
export const codeDigits = (typed: string) => typed.replace(/\D/g, '').slice(0, 6);

/** "/verify-email": the 6-digit code mailed at sign-up proves the school's address. */
export function VerifyEmail() {
  const school = useAppSelector((state) => state.school.school);
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const notify = useNotify();
  const [code, setCode] = useState('');
  const [touched, setTouched] = useState(false);
  const [countdown, setCountdown] = useState(0);
  const [verify, { loading: verifying }] = useMutation(VERIFY_SIGNUP_EMAIL);
  const [resend, { loading: resending }] = useMutation(RESEND_SIGNUP_CODE);
  const schoolId = typeof school.id === 'string' ? school.id : '';

  useEffect(() => {
    if (countdown <= 0) return undefined;
    const timer = setTimeout(() => setCountdown((left) => left - 1), 1000);
    return () => clearTimeout(timer);
  }, [countdown]);

  const onVerify = async (event?: FormEvent) => {
    event?.preventDefault();
    setTouched(true);
    if (code.length < 6) return notify('error', 'Enter the 6-digit code sent to your email');
    if (!schoolId) return notify('error', MISSING_ACCOUNT);
    try {
      const { data } = await verify({ variables: { id: schoolId, code } });
      dispatch(setSchool(mergeIntoSchool(school, data?.verifySignupEmail)));
      notify('success', 'Email verified');
      navigate('/welcome');
    } catch (error) {
      notify('error', (error as Error).message);
    }
  };

  const onResend = async () => {
    if (countdown > 0 || !schoolId || resending) return;
    try {
      const { data } = await resend({ variables: { id: schoolId } });
      const answer = data?.resendSignupCode as { success?: boolean; message?: string } | undefined;
      if (!answer?.success) {
        notify('error', answer?.message || 'Could not send a new code.');
        return;
      }
      notify('success', 'A new code has been sent');
      setCountdown(RESEND_WAIT_SECONDS);
    } catch (error) {
      notify('error', (error as Error).message);
    }
  };

  const invalid = touched && code.length < 6;
  return (
    <SignupBackdrop>
      <section className={styles.card}>
        {verifying ? (
          <Spinner message="Verifying..." />
        ) : resending ? (
          <Spinner message="Resending code..." />
        ) : (
          <form className={styles.form} onSubmit={onVerify}>
            <h1>Verify your email</h1>
            <p>
              We sent a 6-digit code to <b>{String(school.email ?? '')}</b>. Enter it below to continue setting up your
              school.
            </p>
            <input
              className={styles.code}
              inputMode="numeric"
              autoComplete="one-time-code"
              aria-label="Verification code"
              aria-invalid={invalid}
              placeholder={invalid ? 'Enter the 6-digit code' : '6-digit code'}
              value={code}
              onChange={(event) => setCode(codeDigits(event.target.value))}
              onBlur={() => setTouched(true)}
            />
            <div className={styles.row}>
              <Button type="submit" className={styles.primary}>
                Verify <Icon path={mdiArrowRight} size={0.7} aria-hidden="true" />
              </Button>
              <button type="button" className={styles.link} disabled={countdown > 0} onClick={onResend}>
                {countdown > 0 ? `Resend code (${countdown}s)` : 'Resend code'}
              </button>
            </div>
          </form>
        )}
      </section>
    </SignupBackdrop>
  );
}
