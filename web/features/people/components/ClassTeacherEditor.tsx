import { useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton, KitField, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import {
  choiceLabel,
  classTeacherChoices,
  currentSectionOf,
  isClassTeacherChange,
  sectionLabel,
  takeoverWarning,
  type SectionRecord,
} from '../utils/classTeacherChoices';

export interface ClassTeacherEditorProps {
  teacherId: string;
  styles?: Record<string, string>;
  isOnline: boolean;
  /** Makes the teacher class teacher of the section (null: of none); answers whether it went through. */
  onSave: (classSectionId: string | null) => Promise<boolean>;
}

/** The class section a teacher leads, and its change (online only: it moves another teacher too). */
export function ClassTeacherEditor({ teacherId, styles = kitStyles, isOnline, onSave }: ClassTeacherEditorProps) {
  const { items } = useLoadFromDB<SectionRecord>({ store: 'class_sections_with_details', pageSize: 500 });
  const [chosen, setChosen] = useState<string | null | undefined>(undefined);
  const [saving, setSaving] = useState(false);
  const current = currentSectionOf(items, teacherId);
  const choices = classTeacherChoices(items, teacherId);
  const editing = chosen !== undefined;
  const selected = editing ? (choices.find((s) => String(s.id) === chosen) ?? null) : null;

  const save = async () => {
    if (!editing) return;
    if (!isClassTeacherChange(current, chosen)) {
      setChosen(undefined);
      return;
    }
    setSaving(true);
    const saved = await onSave(chosen).catch(() => false);
    setSaving(false);
    if (saved) setChosen(undefined);
  };

  const warning = takeoverWarning(selected, teacherId);
  return (
    <section className={styles.card} aria-label="Class teacher of">
      <div className={kitStyles.row}>
        <h2 className={styles.cardTitle ?? kitStyles.cardTitle}>Class teacher of</h2>
        {!editing && (
          <KitButton kind="ghost" disabled={!isOnline} onClick={() => setChosen(current ? String(current.id) : null)}>
            Change
          </KitButton>
        )}
      </div>
      {editing ? (
        <>
          <KitField label="Class">
            <KitSelect
              value={chosen ?? ''}
              placeholder="No class"
              options={choices.map((s) => [String(s.id), choiceLabel(s, teacherId)] as const)}
              onChange={(e) => setChosen(e.target.value || null)}
            />
          </KitField>
          {warning && <p className={kitStyles.hint}>{warning}</p>}
          <div className={kitStyles.row}>
            <KitButton onClick={() => void save()} disabled={saving || !isOnline}>
              {saving ? 'Saving…' : 'Save'}
            </KitButton>
            <KitButton kind="ghost" onClick={() => setChosen(undefined)} disabled={saving}>
              Cancel
            </KitButton>
          </div>
        </>
      ) : (
        <p>
          {current ? sectionLabel(current) : 'Not the class teacher of any class.'}
          {!isOnline && ' Connect to the internet to change it.'}
        </p>
      )}
    </section>
  );
}
