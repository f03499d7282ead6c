import { Icon } from '@mdi/react';
import { mdiArrowRight } from '@mdi/js';
import { useApolloClient } from '@apollo/client';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { titleCase } from '@/core/format/textCase';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { readAuthSession } from '@/core/app/session/authSession';
import { NO_STORED_SESSION, pendingPasswordNotice, unlockSession } from '@/core/app/session/unlock';
import { cancelSignInTiming, finishSignInTiming, startSignInTiming } from '@/core/app/session/signInTiming';
import { handOverFrameRecord } from '@/core/app/frames/frameRecordHandoff';
import { preloadRoleFrame } from '@/core/app/routes/preloadRoleFrame';
import { UnsentChangesPrompt } from '@/core/app/session/UnsentChangesPrompt';
import { useResetApp } from '@/core/app/session/useResetApp';
import { PasswordField } from './PasswordField';
import { copyForStore, destinationAfterSignIn } from './signInNavigation';
import type { UnlockFormSettings } from './unlockForms';
import styles from './LoginForm.module.css';

export interface OfflineLoginFormProps extends UnlockFormSettings {
  /** Called after a successful unlock instead of leaving the page. */
  onSuccess?: () => void;
}

/** The password-only form that unlocks the stored session without the server. */
export function OfflineLoginForm({ type, store, setUser, svg, onSuccess }: OfflineLoginFormProps) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const client = useApolloClient();
  // Inside a role root the running engine is stopped before a sign-out wipes its data.
  const engine = useOptionalSyncEngine();
  const { resetApp, ...unsentChanges } = useResetApp(engine);
  const [auth] = useState(readAuthSession);
  const [password, setPassword] = useState('');
  const [touched, setTouched] = useState(false);
  const busy = useRef(false);
  const [passwordNotice, setPasswordNotice] = useState<string | null>(null);
  // The lock screen lies over an open frame; the unlock page opens one.
  useEffect(() => {
    if (!onSuccess) preloadRoleFrame(type);
  }, [onSuccess, type]);

  useEffect(() => {
    if (!auth) return undefined;
    let live = true;
    void pendingPasswordNotice(auth.id, type).then((notice) => live && setPasswordNotice(notice));
    return () => {
      live = false;
    };
  }, [auth, type]);
  const waiting = useRef<string | null>(null);

  useEffect(() => {
    if (auth) return;
    dispatch(setNotification(notify('error', NO_STORED_SESSION)));
    navigate(`/login/${type}`);
  }, [auth, dispatch, navigate, type]);

  /** One check of a password; answers whether the form is done with (unlocked, or sent elsewhere). */
  const tryUnlock = async (entered: string, id: string): Promise<boolean> => {
    dispatch(setNotification(notify('loading', 'Logging in...')));
    startSignInTiming('unlock');
    const result = await unlockSession(entered, id, type, store, client);
    if (!result.success) {
      cancelSignInTiming();
      // A newer password typed meanwhile is checked next; this refusal is old news.
      if (result.authenticationFailed && waiting.current !== null) return false;
      dispatch(setNotification(notify('error', result.error ?? 'Invalid password')));
      if (!result.authenticationFailed) navigate(`/login/${type}`);
      return !result.authenticationFailed;
    }
    setPassword('');
    dispatch(resetNotification());
    const user = copyForStore(result.user);
    dispatch(setUser(user));
    if (onSuccess) {
      // The lock screen lay over a frame that already has its record.
      onSuccess();
      finishSignInTiming();
    } else {
      handOverFrameRecord(store, user);
      const destination = destinationAfterSignIn(type, result.user);
      navigate(destination.path, destination.state ? { state: destination.state } : undefined);
    }
    return true;
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!auth) return;
    setTouched(true);
    if (password.length < 3) {
      dispatch(setNotification(notify('error', 'Enter a valid password')));
      return;
    }
    // A second attempt during a check waits for it rather than being dropped.
    if (busy.current) {
      waiting.current = password;
      return;
    }
    busy.current = true;
    let next: string | null = password;
    try {
      while (next !== null) {
        const entered: string = next;
        waiting.current = null;
        if (await tryUnlock(entered, auth.id)) return;
        next = waiting.current;
      }
    } finally {
      busy.current = false;
      waiting.current = null;
    }
  };

  if (!auth) return null;

  return (
    <>
      <form className={styles.form} onSubmit={submit} noValidate aria-label="Unlock">
        <div className={styles.welcome}>
          <Icon path={svg} size={2} aria-hidden="true" />
          <h2 className={styles.title}>Welcome, {titleCase(auth.name)}</h2>
        </div>
        {passwordNotice && (
          <p className={styles.hint} role="status">
            {passwordNotice}
          </p>
        )}
        <div className={styles.row}>
          <PasswordField
            id="unlock-password"
            value={password}
            setValue={setPassword}
            touched={touched}
            setTouched={setTouched}
            invalidText="Password must be at least 8 characters"
            autoFocus
          />
          <Button type="submit">
            <Icon path={mdiArrowRight} size={0.9} title="Unlock" />
          </Button>
        </div>
        <p className={styles.hint}>
          <button type="button" className={styles.linkButton} onClick={() => void resetApp()}>
            Logout
          </button>
        </p>
      </form>
      <UnsentChangesPrompt {...unsentChanges} />
    </>
  );
}
