import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton, kitStyles } from '@/core/ui/compact/kit';
import { Card } from '@/core/ui/kit/Card';
import { TextPrompt } from '@/core/ui/kit/TextPrompt';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useParentLinks } from '../hooks/useParentLinks';
import { parentName, pendingHeading, type NewParentFields, type Relationship } from '../utils/parentLinks';
import { JoinCodeCard } from './JoinCodeCard';
import { ParentLinkForm } from './ParentLinkForm';
import styles from './StaffDesk.module.css';

/** Parents' requests to see a child's records, and the links the administrator makes directly. */
export function AdminParents() {
  const data = useParentLinks();
  const notify = useNotify();
  const [rejecting, setRejecting] = useState<string | null>(null);
  const pending = data.pendingLinks;

  const approve = async (linkId: string) => {
    try {
      await data.verifyLink(linkId);
      notify('success', 'Link approved.');
    } catch (error) {
      notify('error', errorText(error, 'Failed to approve link.'));
    }
  };
  const reject = async (linkId: string, reason: string) => {
    setRejecting(null);
    try {
      await data.rejectLink(linkId, reason);
      notify('success', 'Link rejected.');
    } catch (error) {
      notify('error', errorText(error, 'Failed to reject link.'));
    }
  };
  const createParent = async (input: NewParentFields) => {
    try {
      const parent = await data.createParent(input);
      notify('success', 'Parent account created.');
      return parent;
    } catch (error) {
      notify('error', errorText(error, 'Failed to create parent account.'));
      return undefined;
    }
  };
  const createLink = async (parentId: string, studentId: string, relationship: Relationship) => {
    try {
      await data.createLink(parentId, studentId, relationship);
      notify('success', 'Parent linked — access is active immediately.');
    } catch (error) {
      notify('error', errorText(error, 'Failed to create link.'));
    }
  };

  return (
    <section>
      <h1>Parent Links</h1>
      <p className={kitStyles.hint}>Review parent access requests and link parent accounts to students</p>
      <JoinCodeCard who="parents" />
      <div className={styles.section}>
        <h2>{pendingHeading(pending.length)}</h2>
        {data.loadingLinks && data.links.length === 0 ? (
          <p>Loading…</p>
        ) : pending.length === 0 ? (
          <p>No pending requests.</p>
        ) : (
          pending.map((link) => (
            <div key={link.id} role="group" aria-label={parentName(link)}>
              <Card className={styles.request}>
                <div className={styles.requestText}>
                  <span>
                    <strong>{parentName(link)}</strong> <KitBadge>{link.status}</KitBadge>
                  </span>
                  {link.parentDetails?.email && <span className={styles.muted}>{link.parentDetails.email}</span>}
                  <span>
                    {'→ '}
                    {`${link.student?.firstName ?? ''} ${link.student?.lastName ?? ''}`.trim()}
                    {link.student?.studentId ? ` (${link.student.studentId})` : ''}
                  </span>
                  <span className={styles.muted}>{link.relationship}</span>
                </div>
                <div className={styles.buttons}>
                  <KitButton disabled={data.busyId === link.id} onClick={() => void approve(link.id)}>
                    Approve
                  </KitButton>
                  <KitButton kind="danger" disabled={data.busyId === link.id} onClick={() => setRejecting(link.id)}>
                    Reject
                  </KitButton>
                </div>
              </Card>
            </div>
          ))
        )}
      </div>
      <ParentLinkForm
        parents={data.parents}
        onCreateParent={createParent}
        onCreateLink={createLink}
        creatingParent={data.creatingParent}
        creatingLink={data.creatingLink}
      />
      <TextPrompt
        header="Reject this request?"
        text="Reason for rejecting (optional):"
        placeholder="Reason"
        show={rejecting !== null}
        setShow={(show) => {
          if (!show) setRejecting(null);
        }}
        onSubmit={(reason) => {
          if (rejecting) void reject(rejecting, reason);
        }}
      />
    </section>
  );
}
