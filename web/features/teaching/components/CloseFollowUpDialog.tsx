import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CLOSE_QUALITY_ACTION, type QualityAction } from '../api/qualityObservations';
import { canClose, CLOSE_FORMS, type CloseStatus } from '../utils/teachingQuality';

/** Marks a follow-up done (what happened may be left empty) or drops it (a reason is needed). */
export function CloseFollowUpDialog({
  action,
  status,
  onClose,
  onSaved,
}: {
  action: QualityAction;
  status: CloseStatus;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const form = CLOSE_FORMS[status];
  const [text, setText] = useState('');
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const done = await run(
      client.mutate({ mutation: CLOSE_QUALITY_ACTION, variables: { id: action.id, status, outcome: text } }),
      form.toast,
    );
    setSaving(false);
    if (done) onSaved();
  };
  return (
    <KitModal
      title={form.title}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      saveLabel={form.button}
      canSave={canClose(status, text)}
    >
      <p>{action.title}</p>
      <KitField label={form.field}>
        <KitTextArea placeholder={form.placeholder} value={text} onChange={(e) => setText(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
