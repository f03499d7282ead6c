import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { titleCase } from '@/core/format/textCase';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { UPDATE_SUBJECT } from '../api/subjects';
import { electiveNote, SUBJECT_PAGE_CATEGORIES, SUBJECT_TYPES, subjectName } from '../utils/subjects';
import styles from './Subjects.module.css';

export interface SubjectDetailsCardProps {
  subject: { id: string; name?: unknown; category?: unknown; type?: unknown };
  reload: () => unknown;
}

const CATEGORY_OPTIONS = SUBJECT_PAGE_CATEGORIES.map(
  (value) => [value, value === 'ALL' ? 'Not set' : titleCase(value)] as const,
);
const TYPE_OPTIONS = SUBJECT_TYPES.map((value) => [value, titleCase(value)] as const);

const text = (value: unknown, fallback: string) => (typeof value === 'string' && value ? value : fallback);

/** A subject's name, category and department; saved with the name in lower case. */
export function SubjectDetailsCard({ subject, reload }: SubjectDetailsCardProps) {
  const client = useApolloClient();
  const engine = useOptionalSyncEngine();
  const { save, isOnline } = useOfflineSave({ store: 'subjects', reload });
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(text(subject.name, ''));
  const [category, setCategory] = useState(text(subject.category, 'ALL'));
  const [type, setType] = useState(text(subject.type, 'GENERAL'));
  const [saving, setSaving] = useState(false);
  const note = electiveNote(category);

  async function submit() {
    const input = { id: subject.id, name: name.trim().toLowerCase(), category, type };
    if (!input.name) return;
    setSaving(true);
    const saved = await save({
      mutate: () => client.mutate({ mutation: UPDATE_SUBJECT, variables: { input }, errorPolicy: 'all' }),
      pickRecord: (data) => (data?.updateSubject ? { ...data.updateSubject } : null),
      localRecord: input,
      successMessage: 'Subject saved',
    });
    setSaving(false);
    if (!saved) return;
    setEditing(false);
    if (isOnline && engine) {
      void engine
        .syncOne('subjects')
        .catch((error: unknown) => console.error('[Subject] subjects sync failed:', error));
    }
  }

  return (
    <section className={styles.panel} aria-label="Subject details">
      <header className={styles.panelHead}>
        <h2>Subject details</h2>
        {!editing && (
          <button type="button" className={styles.ghost} onClick={() => setEditing(true)}>
            Edit
          </button>
        )}
      </header>
      {editing ? (
        <div className={styles.fields}>
          <KitField label="Name">
            <KitInput value={name} onChange={(event) => setName(event.target.value)} />
          </KitField>
          <KitField label="Category">
            <KitSelect
              options={CATEGORY_OPTIONS}
              value={category}
              onChange={(event) => setCategory(event.target.value)}
            />
          </KitField>
          <KitField label="Department">
            <KitSelect options={TYPE_OPTIONS} value={type} onChange={(event) => setType(event.target.value)} />
          </KitField>
          <div className={styles.row}>
            <button type="button" className={styles.ghost} onClick={() => setEditing(false)}>
              Cancel
            </button>
            <button
              type="button"
              className={styles.button}
              disabled={saving || !name.trim()}
              onClick={() => void submit()}
            >
              {saving ? 'Saving…' : 'Save'}
            </button>
          </div>
        </div>
      ) : (
        <dl className={styles.details}>
          <dt>Name</dt>
          <dd>{subjectName(subject.name)}</dd>
          <dt>Category</dt>
          <dd>{category === 'ALL' ? 'Not set' : titleCase(category)}</dd>
          <dt>Department</dt>
          <dd>{titleCase(type)}</dd>
        </dl>
      )}
      {note && <p className={styles.note}>{note}</p>}
    </section>
  );
}
