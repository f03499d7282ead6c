import { Prompt } from '@/core/ui/kit/Prompt';
import { UNSYNCED_CHANGES_HEADER, unsentChangesText } from './signOut';
import type { ResetApp } from './useResetApp';

/**
 * The question a sign-out (or an account deletion) asks while changes have not
 * reached the server: shown while `pendingWarning` holds a count; "Ok" signs
 * out anyway, "Cancel" or closing the prompt keeps the user signed in.
 */
export function UnsentChangesPrompt({
  pendingWarning,
  confirmLogout,
  cancelLogout,
}: Pick<ResetApp, 'pendingWarning' | 'confirmLogout' | 'cancelLogout'>) {
  return (
    <Prompt
      header={UNSYNCED_CHANGES_HEADER}
      text={pendingWarning !== null ? unsentChangesText(pendingWarning) : ''}
      show={pendingWarning !== null}
      setShow={(shown) => {
        if (!shown) cancelLogout();
      }}
      onClick={() => void confirmLogout()}
      cancel={cancelLogout}
    />
  );
}
