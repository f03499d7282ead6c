import { useApolloClient } from '@apollo/client';
import { KitField, KitInput, KitModal, KitRow, KitSelect, KitTextArea, PersonPicker } from '@/core/ui/compact/kit';
import { useDialogSave, useKitForm } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { SAVE_SUPPORT_REQUEST, type SupportRequest } from '../api/welfareOperations';
import {
  SUPPORT_CATEGORIES,
  SUPPORT_PRIORITIES,
  SUPPORT_STATUSES,
  requestEnded,
  requestFormOf,
  requestInput,
} from '../utils/welfareRules';

/** Logs a support request, or edits one, with who it is given to and how it ended. */
export function SupportRequestDialog({
  request,
  onClose,
  onSaved,
}: {
  request: SupportRequest | null;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [form, set] = useKitForm(() => requestFormOf(request));

  const save = () =>
    runSave(
      client.mutate({ mutation: SAVE_SUPPORT_REQUEST, variables: { id: request?.id, input: requestInput(form) } }),
      request ? 'Request updated' : 'Request logged',
    );

  return (
    <KitModal
      title={request ? 'Edit request' : 'Log a request'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={form.title.trim() !== ''}
    >
      <KitField label="What is needed">
        <KitInput value={form.title} onChange={(e) => set('title', e.target.value)} />
      </KitField>
      <KitRow>
        <KitField label="Category">
          <KitSelect
            options={SUPPORT_CATEGORIES}
            value={form.category}
            onChange={(e) => set('category', e.target.value)}
          />
        </KitField>
        <KitField label="Priority">
          <KitSelect
            options={SUPPORT_PRIORITIES}
            value={form.priority}
            onChange={(e) => set('priority', e.target.value)}
          />
        </KitField>
      </KitRow>
      <KitRow>
        <KitField label="Where">
          <KitInput value={form.location} onChange={(e) => set('location', e.target.value)} />
        </KitField>
        <KitField label="Asked for by">
          <KitInput
            value={form.requestedFor}
            placeholder="A teacher, a class, the office"
            onChange={(e) => set('requestedFor', e.target.value)}
          />
        </KitField>
      </KitRow>
      <RichTextEditor
        state={form.description}
        onChange={(html) => set('description', html)}
        label="Details"
        placeholder="Describe the job"
      />
      <KitField label="Given to">
        <PersonPicker
          kind="STAFF"
          value={form.assignedTo}
          placeholder="Type a staff member's name"
          onChange={(person) => set('assignedTo', person ?? null)}
        />
      </KitField>
      <KitField label="Status">
        <KitSelect options={SUPPORT_STATUSES} value={form.status} onChange={(e) => set('status', e.target.value)} />
      </KitField>
      {requestEnded(form.status) && (
        <KitField label="How it ended">
          <KitTextArea value={form.resolution} onChange={(e) => set('resolution', e.target.value)} />
        </KitField>
      )}
    </KitModal>
  );
}
