import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitButton, KitTabs } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { Card } from '@/core/ui/kit/Card';
import { Spinner } from '@/core/ui/kit/Spinner';
import {
  APPROVE_STAFF,
  DISAPPROVE_STAFF,
  NON_TEACHING_STAFF_PENDING,
  TEACHING_STAFF_PENDING,
  type PendingStaff,
} from '../api/joinCode';
import { JoinCodeCard } from './JoinCodeCard';
import styles from './StaffDesk.module.css';

export type PendingTab = 'teachers' | 'non-teaching';

const TABS: ReadonlyArray<[PendingTab, string]> = [
  ['teachers', 'Teachers'],
  ['non-teaching', 'Non-Teaching Staff'],
];

/** Staff who signed themselves up with the join code, waiting for the administrator's decision. */
export function StaffPendingApprovals({ initialTab = 'teachers' }: { initialTab?: PendingTab }) {
  // The two routes share this screen: moving from one to the other opens the other's tab.
  return <PendingApprovalsPage key={initialTab} initialTab={initialTab} />;
}

function PendingApprovalsPage({ initialTab }: { initialTab: PendingTab }) {
  const [tab, setTab] = useState<PendingTab>(initialTab === 'non-teaching' ? 'non-teaching' : 'teachers');
  return (
    <section>
      <h1>Pending Staff Approvals</h1>
      <JoinCodeCard who="teachers and other staff" />
      <KitTabs<PendingTab> tabs={TABS} value={tab} onChange={setTab} />
      {/* A fresh list per tab, so switching asks the server again. */}
      <PendingList key={tab} tab={tab} />
    </section>
  );
}

function PendingList({ tab }: { tab: PendingTab }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const schoolId = useSchoolIdForRole('admin');
  const [deciding, setDeciding] = useState(false);
  const teachers = tab === 'teachers';
  const query = useQuery(teachers ? TEACHING_STAFF_PENDING : NON_TEACHING_STAFF_PENDING, {
    variables: { input: { school: schoolId, status: 'PENDING', limit: 100 } },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const items: PendingStaff[] =
    (teachers ? query.data?.getTeachingStaff?.items : query.data?.getNonTeachingStaff?.items) ?? [];

  const decide = async (approve: boolean, id: string) => {
    setDeciding(true);
    try {
      const done = await run(
        client.mutate({ mutation: approve ? APPROVE_STAFF : DISAPPROVE_STAFF, variables: { id }, errorPolicy: 'all' }),
        approve ? 'Approved' : 'Disapproved',
      );
      if (done) await query.refetch().catch(() => undefined);
    } finally {
      setDeciding(false);
    }
  };

  if (query.loading) return <Spinner message="Loading pending requests..." />;
  if (query.error) return <p role="alert">{query.error.message}</p>;
  if (!query.data) return null;
  if (items.length === 0) {
    return <p>{teachers ? 'No pending teacher requests.' : 'No pending non-teaching staff requests.'}</p>;
  }
  return (
    <div>
      {items.map((person) => (
        <div key={person.id} role="group" aria-label={`${person.firstName ?? ''} ${person.lastName ?? ''}`.trim()}>
          <Card className={styles.request}>
            <div className={styles.requestText}>
              <strong>{`${person.firstName ?? ''} ${person.lastName ?? ''}`.trim()}</strong>
              <span className={styles.muted}>{person.email}</span>
              {teachers
                ? person.department && <span className={styles.muted}>{person.department}</span>
                : (person.role || person.roleCategory) && (
                    <span className={styles.muted}>{`${person.role ?? ''} · ${person.roleCategory ?? ''}`}</span>
                  )}
            </div>
            <div className={styles.buttons}>
              <KitButton disabled={deciding} onClick={() => void decide(true, person.id)}>
                Approve
              </KitButton>
              <KitButton kind="danger" disabled={deciding} onClick={() => void decide(false, person.id)}>
                Disapprove
              </KitButton>
            </div>
          </Card>
        </div>
      ))}
    </div>
  );
}
