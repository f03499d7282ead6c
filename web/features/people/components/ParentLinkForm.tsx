import { useState } from 'react';
import { KitButton, KitField, KitInput, KitSelect, KitTabs } from '@/core/ui/compact/kit';
import {
  DEFAULT_RELATIONSHIP,
  EMPTY_NEW_PARENT,
  RELATIONSHIPS,
  canCreateLink,
  parentChoice,
  type NewParentFields,
  type ParentSummary,
  type Relationship,
} from '../utils/parentLinks';
import type { PickedStudent } from '../utils/studentPick';
import { StudentSearchPicker } from './StudentSearchPicker';
import styles from './StaffDesk.module.css';

export interface ParentLinkFormProps {
  parents: ReadonlyArray<ParentSummary>;
  onCreateParent: (input: NewParentFields) => Promise<ParentSummary | undefined>;
  onCreateLink: (parentId: string, studentId: string, relationship: Relationship) => Promise<unknown>;
  creatingParent: boolean;
  creatingLink: boolean;
}

type Mode = 'existing' | 'new';

/** Links a parent, existing or made here, to a student; the link is active at once. */
export function ParentLinkForm({
  parents,
  onCreateParent,
  onCreateLink,
  creatingParent,
  creatingLink,
}: ParentLinkFormProps) {
  const [mode, setMode] = useState<Mode>('existing');
  const [parentId, setParentId] = useState('');
  const [fields, setFields] = useState<NewParentFields>(EMPTY_NEW_PARENT);
  const [student, setStudent] = useState<PickedStudent | null>(null);
  const [relationship, setRelationship] = useState<Relationship>(DEFAULT_RELATIONSHIP);
  const busy = creatingParent || creatingLink;
  const ready = canCreateLink({ studentId: student?.id, mode, parentId, fields, busy });
  const set = (name: keyof NewParentFields) => (event: { target: { value: string } }) =>
    setFields((current) => ({ ...current, [name]: event.target.value }));

  const submit = async () => {
    if (!ready || !student) return;
    let linkParent = parentId;
    if (mode === 'new') {
      const created = await onCreateParent(fields);
      // No account, no link: the form keeps what was typed to correct it.
      if (!created) return;
      linkParent = created.id;
    }
    await onCreateLink(linkParent, student.id, relationship);
    setParentId('');
    setFields(EMPTY_NEW_PARENT);
    setStudent(null);
  };

  return (
    <div className={styles.section}>
      <h2>Link a parent to a student</h2>
      <KitTabs<Mode>
        tabs={[
          ['existing', 'Existing parent'],
          ['new', 'New parent account'],
        ]}
        value={mode}
        onChange={setMode}
      />
      <div className={styles.form}>
        {mode === 'existing' ? (
          <KitField label="Parent">
            <KitSelect
              value={parentId}
              placeholder="— select a parent —"
              options={parents.map((parent) => [parent.id, parentChoice(parent)] as const)}
              onChange={(event) => setParentId(event.target.value)}
            />
          </KitField>
        ) : (
          <>
            <KitField label="Name *">
              <KitInput value={fields.name} onChange={set('name')} />
            </KitField>
            <KitField label="Email *">
              <KitInput type="email" value={fields.email} onChange={set('email')} />
            </KitField>
            <KitField label="Temporary password *">
              <KitInput
                value={fields.password}
                placeholder="Parent should change this after first login"
                onChange={set('password')}
              />
            </KitField>
            <KitField label="Phone">
              <KitInput value={fields.phone} onChange={set('phone')} />
            </KitField>
          </>
        )}
        <StudentSearchPicker value={student} onChange={setStudent} />
        <KitField label="Relationship">
          <KitSelect
            value={relationship}
            options={RELATIONSHIPS.map((r) => [r, r] as const)}
            onChange={(event) => setRelationship(event.target.value as Relationship)}
          />
        </KitField>
        <div>
          <KitButton disabled={!ready} onClick={() => void submit()}>
            {busy ? 'Linking…' : 'Create Link'}
          </KitButton>
        </div>
      </div>
    </div>
  );
}
