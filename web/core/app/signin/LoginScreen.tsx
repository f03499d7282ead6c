import { useApolloClient, useMutation } from '@apollo/client';
import type { DocumentNode } from 'graphql';
import type { PayloadAction } from '@reduxjs/toolkit';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { titleCase } from '@/core/format/textCase';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import type { ServerRecord } from '@/core/app/store/records';
import { NOOP_SIGNUP } from '@/core/app/session/loginDocuments';
import { LOGIN_ROLES, type Role } from '@/core/app/session/loginRoles';
import { loginAndRefreshToken } from '@/core/app/session/signIn';
import { handOverFrameRecord } from '@/core/app/frames/frameRecordHandoff';
import { preloadRoleFrame } from '@/core/app/routes/preloadRoleFrame';
import { cancelSignInTiming, signInPhaseDone, startSignInTiming } from '@/core/app/session/signInTiming';
import { LoginForm } from './LoginForm';
import { copyForStore, destinationAfterSignIn } from './signInNavigation';
import { signInFailureText } from '@/core/data/errors';

export interface LoginScreenProps {
  LOGIN_MUTATION: DocumentNode;
  setUser: (user: ServerRecord) => PayloadAction<ServerRecord>;
  SIGN_UP_MUTATION?: DocumentNode;
  /** Receives the `signup` answer; sign-up is offered in place only with it. */
  signupLogic?: (payload: Record<string, unknown>, password: string) => unknown;
  signupPath?: string;
  role: Role;
}

/** A role's sign-in page: runs its login mutation and hands the answer to the session service. */
export function LoginScreen({
  LOGIN_MUTATION,
  setUser,
  SIGN_UP_MUTATION,
  signupLogic,
  signupPath,
  role,
}: LoginScreenProps) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const client = useApolloClient();
  const [login, { loading: loggingIn }] = useMutation(LOGIN_MUTATION);
  useEffect(() => preloadRoleFrame(role), [role]);
  const [signup, { loading: signingUp }] = useMutation(SIGN_UP_MUTATION ?? NOOP_SIGNUP);
  const busyRef = useRef(false);
  const [busy, setBusy] = useState(false);

  const fail = useCallback((message: string) => dispatch(setNotification(notify('error', message))), [dispatch]);

  const loginHandler = useCallback(
    async (email: string, password: string) => {
      if (busyRef.current) return;
      busyRef.current = true;
      setBusy(true);
      dispatch(setNotification(notify('loading', 'Logging in...')));
      startSignInTiming('sign-in');
      try {
        const { data } = await login({ variables: { email, password } });
        signInPhaseDone('server answered');
        const result = await loginAndRefreshToken({ role, password, data, apolloClient: client });
        if (!result.success) {
          cancelSignInTiming();
          fail(result.error ?? 'System error — please try again.');
          return;
        }
        const user = copyForStore(result.user);
        dispatch(setUser(user));
        dispatch(result.notice ? setNotification(notify('warning', result.notice)) : resetNotification());
        handOverFrameRecord(LOGIN_ROLES[role].profileStore, user);
        const destination = destinationAfterSignIn(role, result.user);
        navigate(destination.path, destination.state ? { state: destination.state } : undefined);
      } catch (error) {
        cancelSignInTiming();
        fail(signInFailureText(error));
      } finally {
        busyRef.current = false;
        setBusy(false);
      }
    },
    [client, dispatch, fail, login, navigate, role, setUser],
  );

  const signupHandler = useCallback(
    async (email: string, password: string) => {
      if (!SIGN_UP_MUTATION || !signupLogic || busyRef.current) return;
      busyRef.current = true;
      setBusy(true);
      dispatch(setNotification(notify('loading', 'Signing up...')));
      try {
        const { data } = await signup({ variables: { email, password } });
        const payload = (data as { signup?: { admin?: { id?: unknown } | null } | null } | null | undefined)?.signup;
        if (!payload?.admin?.id) {
          fail('Invalid server response — missing user or token.');
          return;
        }
        await signupLogic(payload as Record<string, unknown>, password);
      } catch (error) {
        fail(signInFailureText(error));
      } finally {
        busyRef.current = false;
        setBusy(false);
      }
    },
    [SIGN_UP_MUTATION, dispatch, fail, signup, signupLogic],
  );

  return (
    <LoginForm
      header={titleCase(role)}
      loginHandler={loginHandler}
      signupHandler={signupHandler}
      loading={busy || loggingIn || signingUp}
      allowSignup={Boolean(SIGN_UP_MUTATION && signupLogic)}
      signupPath={signupPath}
    />
  );
}
