import { useApolloClient } from '@apollo/client';
import { KitField, KitInput, KitModal, KitRow, KitSelect, KitTextArea, PersonPicker } from '@/core/ui/compact/kit';
import { toDateTimeLocal, useDialogSave, useKitForm } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { SAVE_HEALTH_VISIT, type HealthVisit } from '../api/welfareOperations';
import { VISIT_OUTCOMES, temperatureOf, visitInput, visitSavable, type VisitForm } from '../utils/welfareRules';

const GUARDIAN_OPTIONS = [
  ['no', 'No'],
  ['yes', 'Yes'],
] as const;

function formOf(visit: HealthVisit | null): VisitForm {
  return {
    patient: null,
    visitedAt: toDateTimeLocal(visit?.visitedAt),
    temperature: visit?.temperature == null ? '' : String(visit.temperature),
    complaint: visit?.complaint ?? '',
    treatment: visit?.treatment ?? '',
    medication: visit?.medication ?? '',
    outcome: visit?.outcome ?? 'RESTING',
    guardianNotified: visit?.guardianNotified ?? false,
    notes: visit?.notes ?? '',
  };
}

/** Records a visit to the sick bay, or edits one; the patient is chosen once, when it is recorded. */
export function HealthVisitDialog({
  visit,
  onClose,
  onSaved,
}: {
  visit: HealthVisit | null;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [form, set] = useKitForm(() => formOf(visit));
  const isNew = visit === null;
  const badTemperature = temperatureOf(form.temperature) === undefined;

  const save = () =>
    runSave(
      client.mutate({ mutation: SAVE_HEALTH_VISIT, variables: { id: visit?.id, input: visitInput(form, isNew) } }),
      isNew ? 'Visit recorded' : 'Visit updated',
    );

  return (
    <KitModal
      title={isNew ? 'Record a visit' : `Visit: ${visit.patientName}`}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={visitSavable(form, isNew)}
    >
      {isNew && (
        <KitField label="Who came in">
          <PersonPicker value={form.patient} onChange={(person) => set('patient', person ?? null)} />
        </KitField>
      )}
      <KitRow>
        <KitField label="When">
          <KitInput type="datetime-local" value={form.visitedAt} onChange={(e) => set('visitedAt', e.target.value)} />
        </KitField>
        <KitField
          label="Temperature (°C)"
          hint={badTemperature ? 'Enter the temperature as a number, such as 37.5.' : undefined}
        >
          <KitInput
            type="number"
            step={0.1}
            value={form.temperature}
            onChange={(e) => set('temperature', e.target.value)}
          />
        </KitField>
      </KitRow>
      <KitField label="Complaint">
        <KitInput value={form.complaint} onChange={(e) => set('complaint', e.target.value)} />
      </KitField>
      <KitField label="Treatment given">
        <KitTextArea value={form.treatment} onChange={(e) => set('treatment', e.target.value)} />
      </KitField>
      <KitField label="Medication">
        <KitInput value={form.medication} onChange={(e) => set('medication', e.target.value)} />
      </KitField>
      <KitRow>
        <KitField label="Outcome">
          <KitSelect options={VISIT_OUTCOMES} value={form.outcome} onChange={(e) => set('outcome', e.target.value)} />
        </KitField>
        <KitField label="Guardian told">
          <KitSelect
            options={GUARDIAN_OPTIONS}
            value={form.guardianNotified ? 'yes' : 'no'}
            onChange={(e) => set('guardianNotified', e.target.value === 'yes')}
          />
        </KitField>
      </KitRow>
      <RichTextEditor
        state={form.notes}
        onChange={(html) => set('notes', html)}
        label="Notes"
        placeholder="Anything else worth keeping"
      />
    </KitModal>
  );
}
