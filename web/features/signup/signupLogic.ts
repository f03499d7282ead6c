import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { resolveAdminLanding } from '@/core/app/session/adminLanding';
import { useAppDispatch } from '@/core/app/store/hooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { setSchool } from '@/core/app/store/schoolSlice';

export interface SignupPayload {
  token?: unknown;
  admin?: Record<string, unknown> | null;
  [field: string]: unknown;
}

/**
 * What the administrator sign-in page does with a `signup` answer: keep the token for the
 * wizard's requests, put the new school in the state store and go where it has to go next (the
 * e-mail check, for a new account). No password is kept anywhere: every later step is authorised
 * by the token.
 */
export function useSignupLogic(): (payload: Record<string, unknown>) => void {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  return useCallback(
    (payload: SignupPayload) => {
      if (typeof payload.token === 'string' && payload.token) sessionStorage.setItem('token', payload.token);
      const admin = structuredClone(payload.admin ?? {}) as Record<string, unknown>;
      dispatch(setSchool(admin));
      dispatch(resetNotification());
      navigate(resolveAdminLanding(admin).path);
    },
    [dispatch, navigate],
  );
}
