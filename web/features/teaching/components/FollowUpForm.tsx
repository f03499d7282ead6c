import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { toDateInputValue, toNoonUtc } from '@/core/format/dateInput';
import { KitField, KitInput, KitModal, KitSelect } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { SAVE_QUALITY_ACTION, type FollowUpSource, type QualityAction } from '../api/qualityObservations';
import { useQualityPeople } from '../hooks/useQualityPeople';

/** What the opener of a new follow-up passes to it. */
export interface FollowUpSeed {
  sourceKind?: FollowUpSource;
  sourceId?: string;
  classSectionId?: string;
  subjectId?: string;
  topicId?: string;
  ownerId?: string;
  title?: string;
  about?: string;
}

/** Adds a follow-up (from a seed, or on its own) or edits one. */
export function FollowUpForm({
  action,
  seed,
  isLead,
  onClose,
  onSaved,
}: {
  action: QualityAction | null;
  seed?: FollowUpSeed;
  isLead: boolean;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const people = useQualityPeople();
  const [title, setTitle] = useState(action?.title ?? seed?.title ?? '');
  const [ownerId, setOwnerId] = useState(action?.ownerId ?? seed?.ownerId ?? '');
  const [detail, setDetail] = useState(action?.detail ?? '');
  const [day, setDay] = useState(toDateInputValue(action?.reviewDate));
  const [saving, setSaving] = useState(false);
  const about = action?.contextLabel ?? seed?.about;

  const save = async () => {
    const base = { title, detail, ...(ownerId ? { ownerId } : {}), reviewDate: toNoonUtc(day) };
    const input = action
      ? { ...base, id: action.id }
      : {
          ...base,
          sourceKind: seed?.sourceKind ?? 'GENERAL',
          sourceId: seed?.sourceId,
          classSectionId: seed?.classSectionId,
          subjectId: seed?.subjectId,
          topicId: seed?.topicId,
        };
    setSaving(true);
    const done = await run(
      client.mutate({ mutation: SAVE_QUALITY_ACTION, variables: { input } }),
      action ? 'Follow-up updated' : 'Follow-up added',
    );
    setSaving(false);
    if (done) onSaved();
  };

  return (
    <KitModal
      title={action ? 'Edit follow-up' : 'Add a follow-up'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={title.trim() !== '' && day !== ''}
    >
      {about && <p>{`About ${about}`}</p>}
      <KitField label="What is to be done">
        <KitInput
          value={title}
          placeholder="Re-teach equivalent fractions with a worked example"
          onChange={(e) => setTitle(e.target.value)}
        />
      </KitField>
      {isLead && (
        <KitField label="Who will do it">
          <KitSelect
            value={ownerId}
            placeholder="Me"
            options={people.map((p) => [p.id, p.name])}
            onChange={(e) => setOwnerId(e.target.value)}
          />
        </KitField>
      )}
      <KitField label="Look at it again on">
        <KitInput type="date" value={day} onChange={(e) => setDay(e.target.value)} />
      </KitField>
      <RichTextEditor state={detail} onChange={setDetail} label="Details" placeholder="Anything that will help" />
    </KitModal>
  );
}
