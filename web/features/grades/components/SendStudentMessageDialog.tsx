import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitDialog, KitField, KitInput, KitSelect, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import { answerFailure, failureMessage, NO_REASON } from '@/core/ui/compact/kitHelpers';
import { SEND_NOTIFICATION } from '../api/discipline';
import { useStudentContacts } from '../hooks/useStudentContacts';
import { nameOf, NOTIFICATION_KINDS } from '../utils/discipline';
import { messageRecipients, sendToEach, type ActionStudent, type MessageRecipient } from '../utils/studentContacts';
import { AlertText, Tick } from './DisciplineParts';
import styles from './Discipline.module.css';

const MAX_TITLE = 120;
const MAX_MESSAGE = 1000;

export interface SendStudentMessageDialogProps {
  student: ActionStudent;
  onClose: () => void;
  /** How many messages went out. */
  onSent: (count: number) => void;
}

/** A plain message to the student and, when ticked, the parents linked to them. */
export function SendStudentMessageDialog({ student, onClose, onSent }: SendStudentMessageDialogProps) {
  const client = useApolloClient();
  const { parents } = useStudentContacts(student);
  const [toStudent, setToStudent] = useState(true);
  const [toParents, setToParents] = useState(false);
  const [title, setTitle] = useState('');
  const [kind, setKind] = useState('INFO');
  const [message, setMessage] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const name = nameOf(student);
  const recipients = messageRecipients(student, parents, toStudent, toParents && parents.length > 0);
  const canSend = Boolean(title.trim() && message.trim() && recipients.length > 0 && !sending);

  const sendOne = async (recipient: MessageRecipient): Promise<string | null> => {
    try {
      const answer = await client.mutate({
        mutation: SEND_NOTIFICATION,
        variables: {
          input: {
            recipientId: recipient.id,
            recipientModel: recipient.model,
            title: title.trim(),
            message: message.trim(),
            type: kind,
          },
        },
        errorPolicy: 'all',
      });
      return answerFailure(answer, NO_REASON) ?? null;
    } catch (thrown) {
      return failureMessage({ error: thrown }) ?? String(thrown);
    }
  };

  const send = async () => {
    if (!canSend) return;
    setSending(true);
    setError(null);
    const { sent, failures } = await sendToEach(recipients, sendOne);
    setSending(false);
    if (failures.length > 0) setError(`Not sent to ${failures.join('; ')}`);
    if (sent === 0) return;
    onSent(sent);
    if (failures.length === 0) onClose();
  };

  return (
    <KitDialog className={`${kitStyles.modal} ${styles.modal}`} label={`Message ${name}`} onClose={onClose}>
      <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
        ×
      </button>
      <h2 className={kitStyles.modalTitle}>{`Message ${name}`}</h2>
      <div className={kitStyles.modalBody}>
        <Tick checked={toStudent} onChange={setToStudent}>
          Send to the student
        </Tick>
        <Tick disabled={parents.length === 0} checked={toParents && parents.length > 0} onChange={setToParents}>
          {parents.length === 0
            ? 'No linked parents with an account'
            : `Send to linked parents (${parents.map((parent) => parent.name).join(', ')})`}
        </Tick>
        <div className={styles.pair}>
          <KitField label="Title *">
            <KitInput value={title} maxLength={MAX_TITLE} onChange={(event) => setTitle(event.target.value)} />
          </KitField>
          <KitField label="Kind">
            <KitSelect value={kind} options={NOTIFICATION_KINDS} onChange={(event) => setKind(event.target.value)} />
          </KitField>
        </div>
        <KitField label="Message *">
          <KitTextArea
            rows={5}
            value={message}
            maxLength={MAX_MESSAGE}
            onChange={(event) => setMessage(event.target.value)}
          />
        </KitField>
        <AlertText text={error} />
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton disabled={!canSend} onClick={() => void send()}>
          {sending ? 'Sending…' : 'Send'}
        </KitButton>
      </div>
    </KitDialog>
  );
}
