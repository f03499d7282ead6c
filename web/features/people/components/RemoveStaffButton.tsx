import { gql, useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { errorText } from '@/core/data/errors';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { Button } from '@/core/ui/kit/Button';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { removalFailure, removalName } from '../utils/staffDetail';

export const REMOVE_STAFF_MEMBER = gql`
  mutation RemoveStaffMember($id: ID!) {
    removeStaffMember(id: $id) {
      success
      message
    }
  }
`;

/** The stores a removal changes on the server, pulled one after the other once it went through. */
const PULLED_AFTER_REMOVAL = ['teachers', 'non_teaching_staff', 'subject_assignments', 'timetables'] as const;

export interface RemoveStaffButtonProps {
  staff: { id?: unknown; firstName?: unknown; lastName?: unknown; isActive?: unknown };
}

/** Takes a staff member off the staff after a confirmation; online only. */
export function RemoveStaffButton({ staff }: RemoveStaffButtonProps) {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const navigate = useNavigate();
  const [running, setRunning] = useState(false);
  if (typeof staff.id !== 'string' || !staff.id || staff.isActive === false) return null;
  const id = staff.id;
  const name = removalName(staff);

  const remove = async () => {
    const confirmed = await confirmDialog(
      `Remove ${name} from the staff? They won't be able to sign in, and lose their subjects, class and duties. Lessons they taught are taken off the class timetables and the class teachers are told. Their records are kept.`,
      { confirmLabel: 'Remove from staff' },
    );
    if (!confirmed) return;
    setRunning(true);
    let answer: unknown = null;
    let thrown: string | null = null;
    try {
      const result = await client.mutate({ mutation: REMOVE_STAFF_MEMBER, variables: { id }, errorPolicy: 'all' });
      if (result.errors?.length) thrown = result.errors[0].message;
      answer = result.data?.removeStaffMember ?? null;
    } catch (error) {
      thrown = errorText(error, '');
    }
    const failure = removalFailure(answer, thrown);
    if (failure) {
      setRunning(false);
      notify('error', failure);
      return;
    }
    for (const store of PULLED_AFTER_REMOVAL) await engine.syncOne(store).catch(() => undefined);
    setRunning(false);
    notify('success', `${name} was removed from the staff`);
    navigate(-1);
  };

  return (
    <Button
      disabled={!isOnline || running}
      title={isOnline ? undefined : 'Needs a connection'}
      onClick={() => void remove()}
    >
      {running ? 'Removing…' : 'Remove from staff'}
    </Button>
  );
}
