import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { toDateInputValue, toNoonUtc } from '@/core/format/dateInput';
import { KitField, KitInput, KitModal, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { useDialogSave } from '@/core/ui/compact/kitHelpers';
import { useApolloClient } from '@apollo/client';
import {
  CLOSE_HEALTH_REPORT_ACTION,
  HEALTH_REPORT_PEOPLE,
  SAVE_HEALTH_REPORT_ACTION,
  type HealthReportActionInput,
} from '../api/healthOperations';
import type { HealthReportAction } from '../types';
import { changedActionInput } from '../utils/actionInput';

export const ACTION_TITLE_MAX = 200;

interface DialogProps {
  action: HealthReportAction;
  onClose: () => void;
  onSaved: () => void;
}

/** "Change this action": what is to be done, who does it and by when. */
export function ChangeActionDialog({ action, onClose, onSaved }: DialogProps) {
  const client = useApolloClient();
  const people = useQuery(HEALTH_REPORT_PEOPLE, { fetchPolicy: 'cache-and-network' }).data?.healthReportPeople ?? [];
  const [title, setTitle] = useState(action.title);
  const [ownerId, setOwnerId] = useState(action.ownerId);
  const [due, setDue] = useState(toDateInputValue(action.dueAt));
  const { saving, save } = useDialogSave(onClose, onSaved);
  const options = people.some((p) => p.id === ownerId)
    ? people.map((p) => [p.id, p.name] as const)
    : [[action.ownerId, action.ownerName] as const, ...people.map((p) => [p.id, p.name] as const)];
  return (
    <KitModal
      title="Change this action"
      onClose={onClose}
      saving={saving}
      canSave={title.trim() !== '' && due !== ''}
      onSave={() => {
        const input: HealthReportActionInput = changedActionInput(action, { title, ownerId, due: toNoonUtc(due) });
        void save(client.mutate({ mutation: SAVE_HEALTH_REPORT_ACTION, variables: { input } }), 'Action updated');
      }}
    >
      {action.detail && <p>About: {action.detail}</p>}
      <KitField label="What is to be done">
        <KitTextArea value={title} maxLength={ACTION_TITLE_MAX} onChange={(e) => setTitle(e.target.value)} />
      </KitField>
      <KitField label="Who will do it">
        <KitSelect options={options} value={ownerId} onChange={(e) => setOwnerId(e.target.value)} />
      </KitField>
      <KitField label="Due">
        <KitInput type="date" value={due} onChange={(e) => setDue(e.target.value)} />
      </KitField>
    </KitModal>
  );
}

const CLOSING = {
  DONE: { title: 'Mark as done', save: 'Mark done', field: 'What was done', toast: 'Marked done' },
  DROPPED: { title: 'Drop this action', save: 'Drop it', field: 'Why it is being dropped', toast: 'Action dropped' },
} as const;

/** Marks an action done (a note is optional) or drops it (a reason is needed). */
export function CloseActionDialog({ action, status, onClose, onSaved }: DialogProps & { status: 'DONE' | 'DROPPED' }) {
  const client = useApolloClient();
  const words = CLOSING[status];
  const [text, setText] = useState('');
  const { saving, save } = useDialogSave(onClose, onSaved);
  return (
    <KitModal
      title={words.title}
      onClose={onClose}
      saving={saving}
      saveLabel={words.save}
      canSave={status === 'DONE' || text.trim() !== ''}
      onSave={() =>
        void save(
          client.mutate({
            mutation: CLOSE_HEALTH_REPORT_ACTION,
            variables: { id: action.id, status, outcome: text.trim() || null },
          }),
          words.toast,
        )
      }
    >
      <p>
        <strong>{action.title}</strong>
      </p>
      <KitField label={words.field} hint="Next month's report prints this beside the number.">
        <KitTextArea value={text} onChange={(e) => setText(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
