/** The password change of the settings pages: server first, then the local keys. */
import { mdiAlertCircleOutline, mdiEye, mdiEyeOff, mdiKeyVariant } from '@mdi/js';
import { Icon } from '@mdi/react';
import type { DocumentNode } from 'graphql';
import { useState } from 'react';
import { DB } from '@/core/data/DB';
import { adoptToken } from '@/core/app/session/tokenRefresh';
import { Button } from '@/core/ui/kit/Button';
import { useNotify } from '@/core/ui/kit/useNotify';
import { apolloClient } from '@/core/sync/apolloClient';
import { SettingRow } from './SettingsWidgets';
import styles from './Settings.module.css';
import { errorText } from '@/core/data/errors';

export const MIN_NEW_PASSWORD_LENGTH = 8;
export const LOCAL_KEYS_NOT_CHANGED =
  "Your password was changed, but this computer's offline data is still locked with your previous password. Unlock with your previous password, or sign in online with the new one, to finish.";
export const UNLOCK_FIRST = 'Unlock the app before changing your password.';

type Fields = { currentPassword: string; newPassword: string; confirmPassword: string };
const EMPTY: Fields = { currentPassword: '', newPassword: '', confirmPassword: '' };

/** The first rule the fields break, or null. The length rule is 8 whatever the school's policy says. */
export function passwordProblem(f: Fields): string | null {
  if (!f.currentPassword || !f.newPassword || !f.confirmPassword) return 'All fields are required';
  if (f.newPassword.length < MIN_NEW_PASSWORD_LENGTH)
    return `New password must be at least ${MIN_NEW_PASSWORD_LENGTH} characters`;
  if (f.newPassword !== f.confirmPassword) return 'Passwords do not match';
  return null;
}

/** A failure of the transport rather than an answer: the server may or may not have applied the call. */
function isNetworkFailure(error: unknown): boolean {
  return typeof error === 'object' && error !== null && Boolean((error as { networkError?: unknown }).networkError);
}

/** Re-wraps the record keys under the new password; one retry, since the rotation is all-or-nothing. */
async function rewrapLocalKeys(newPassword: string, userId: string, logTag: string): Promise<boolean> {
  for (let attempt = 0; attempt < 2; attempt++) {
    try {
      await DB.rotateKeys(newPassword, userId);
      return true;
    } catch (error) {
      console.error(`[${logTag}] rotateKeys failed:`, error);
    }
  }
  return false;
}

export interface ChangePasswordProps {
  mutation: DocumentNode;
  rootField: string;
  /** The id the record key is derived for: the school's for the administrator, the teacher's own. */
  userId: string | undefined;
  logTag: string;
  track: <T>(run: () => Promise<T>) => Promise<T>;
}

export function ChangePassword({ mutation, rootField, userId, logTag, track }: ChangePasswordProps) {
  const show = useNotify();
  const [fields, setFields] = useState<Fields>(EMPTY);
  const [shown, setShown] = useState<Record<keyof Fields, boolean>>({
    currentPassword: false,
    newPassword: false,
    confirmPassword: false,
  });
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async () => {
    setError('');
    const problem = passwordProblem(fields);
    if (problem) return setError(problem);
    // A locked database could not take the new password: the server and this computer would disagree.
    if (DB.isLocked() || !userId) return setError(UNLOCK_FIRST);
    setBusy(true);
    try {
      // Written down first: a crash after the server took the password still leaves a way to finish here.
      try {
        await DB.notePasswordChange(fields.currentPassword, fields.newPassword, userId);
      } catch (err) {
        console.error(`[${logTag}] noting the password change failed:`, err);
        return setError(errorText(err, 'Password change failed'));
      }
      let answer:
        { success?: boolean; message?: string; token?: string | null; expiresIn?: string | null } | null | undefined;
      try {
        const result = await track(() =>
          apolloClient.mutate({
            mutation,
            variables: { input: { currentPassword: fields.currentPassword, newPassword: fields.newPassword } },
          }),
        );
        answer = (result.data as Record<string, typeof answer> | null | undefined)?.[rootField];
      } catch (err) {
        // Lost on the way, the server may have taken it: an online sign-in tells which password it holds.
        if (!isNetworkFailure(err)) await DB.dropPasswordChange().catch(() => undefined);
        return setError(errorText(err, 'Password change failed'));
      }
      if (!answer?.success) {
        await DB.dropPasswordChange().catch(() => undefined);
        return setError(answer?.message || 'Password change failed');
      }
      await DB.confirmPasswordChange().catch((err: unknown) =>
        console.error(`[${logTag}] confirming the password change failed:`, err),
      );
      const rewrapped = await rewrapLocalKeys(fields.newPassword, userId, logTag);
      // The change ended every session of the account; this one goes on with the answer's token.
      if (answer.token)
        await adoptToken(answer.token, answer.expiresIn).catch((err: unknown) =>
          console.error(`[${logTag}] keeping the new token failed:`, err),
        );
      setFields(EMPTY);
      if (!rewrapped) {
        setError(LOCAL_KEYS_NOT_CHANGED);
        show('error', LOCAL_KEYS_NOT_CHANGED);
        return;
      }
      show('success', 'Password changed successfully');
    } finally {
      setBusy(false);
    }
  };

  const field = (key: keyof Fields, label: string, autoComplete: string) => (
    <SettingRow label={label} editing>
      <div className={styles.passwordField}>
        <input
          className={styles.input}
          type={shown[key] ? 'text' : 'password'}
          autoComplete={autoComplete}
          placeholder="••••••••"
          aria-label={label}
          value={fields[key]}
          onChange={(e) => setFields({ ...fields, [key]: e.target.value })}
        />
        <button
          type="button"
          className={styles.iconButton}
          aria-label={shown[key] ? `Hide ${label.toLowerCase()}` : `Show ${label.toLowerCase()}`}
          onClick={() => setShown({ ...shown, [key]: !shown[key] })}
        >
          <Icon path={shown[key] ? mdiEyeOff : mdiEye} size={0.75} />
        </button>
      </div>
    </SettingRow>
  );

  return (
    <div className={styles.group}>
      <h3 className={styles.subHeading}>Change Password</h3>
      {field('currentPassword', 'Current password', 'current-password')}
      {field('newPassword', 'New password', 'new-password')}
      {field('confirmPassword', 'Confirm new password', 'new-password')}
      {error && (
        <p className={styles.inlineError} role="alert">
          <Icon path={mdiAlertCircleOutline} size={0.7} /> {error}
        </p>
      )}
      <Button onClick={() => void submit()} disabled={busy}>
        <Icon path={mdiKeyVariant} size={0.7} /> Update Password
      </Button>
    </div>
  );
}
