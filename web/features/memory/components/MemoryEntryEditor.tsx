import { useApolloClient } from '@apollo/client';
import { MEMORY_KINDS, MEMORY_RESULT_MAX, MEMORY_TITLE_MAX, MEMORY_VISIBILITIES } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { SAVE_MEMORY_ENTRY, type MemoryEntryView, type MemoryLink } from '../api/memoryOperations';
import {
  entryProblem,
  saveInputOf,
  showsResult,
  startingValues,
  type MemoryDefaults,
  type MemoryEditorValues,
} from '../utils/memoryEditorValues';

/** A labelled select of one of a fixed list of values. */
function ChoiceField<V extends string>(props: {
  label: string;
  options: ReadonlyArray<readonly [V, string]>;
  value: V;
  onChange: (value: V) => void;
}) {
  return (
    <KitField label={props.label}>
      <KitSelect options={props.options} value={props.value} onChange={(e) => props.onChange(e.target.value as V)} />
    </KitField>
  );
}

export interface MemoryEntryEditorProps {
  entry?: MemoryEntryView | null;
  about?: MemoryLink | null;
  defaults?: MemoryDefaults;
  isLead: boolean;
  onClose: () => void;
  onSaved: (entry: MemoryEntryView) => void;
}

/** Writes a new entry, or changes one ("Change entry"). */
export function MemoryEntryEditor({ entry, about, defaults, isLead, onClose, onSaved }: MemoryEntryEditorProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [values, setValues] = useState<MemoryEditorValues>(() => startingValues(entry, defaults));
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<MemoryEditorValues>) => setValues((v) => ({ ...v, ...patch }));

  const save = async () => {
    setSaving(true);
    const input = saveInputOf(values, { entry, about, threadKey: defaults?.threadKey, isLead });
    const data = await run(
      client.mutate({ mutation: SAVE_MEMORY_ENTRY, variables: { input }, errorPolicy: 'all', fetchPolicy: 'no-cache' }),
      'Saved to School Memory',
    );
    setSaving(false);
    if (data && 'saveMemoryEntry' in data && data.saveMemoryEntry) onSaved(data.saveMemoryEntry);
  };

  return (
    <KitModal
      title={entry ? 'Change entry' : 'Save to School Memory'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={entryProblem(values) === null}
    >
      <ChoiceField
        label="What kind of entry"
        options={MEMORY_KINDS}
        value={values.kind}
        onChange={(kind) => set({ kind })}
      />
      <KitField label="Title">
        <KitInput value={values.title} maxLength={MEMORY_TITLE_MAX} onChange={(e) => set({ title: e.target.value })} />
      </KitField>
      {/* Not a <label>: a click on it would reach the first of the editor's toolbar buttons. */}
      <div className={kitStyles.field}>
        <span className={kitStyles.fieldLabel}>What happened, what was decided or learned</span>
        <RichTextEditor
          state={values.body}
          onChange={(body) => set({ body })}
          placeholder="Write it so someone new to the school can follow it"
          label="What happened, what was decided or learned"
        />
      </div>
      {showsResult(values.kind) && (
        <KitField label="How it turned out" hint="Optional, one line. Shown next to it in recurring problems.">
          <KitInput
            value={values.result}
            maxLength={MEMORY_RESULT_MAX}
            onChange={(e) => set({ result: e.target.value })}
          />
        </KitField>
      )}
      <KitField label="Tags" hint="Separated by commas, e.g. attendance, exams.">
        <KitInput value={values.tagsText} onChange={(e) => set({ tagsText: e.target.value })} />
      </KitField>
      {isLead && (
        <ChoiceField
          label="Who can see it"
          options={MEMORY_VISIBILITIES}
          value={values.visibility}
          onChange={(visibility) => set({ visibility })}
        />
      )}
    </KitModal>
  );
}
