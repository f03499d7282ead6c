import { useState } from 'react';
import { KitButton, KitField, KitInput, KitModal, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { Upload } from '@/core/ui/images/Upload';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import {
  CONTENT_TYPES,
  gradeLabel,
  gradeRangeText,
  gradesReversed,
  READING_LEVELS,
  saveBlocker,
  TOP_GRADE,
  type ContentFormValues,
  type ContentType,
  type LearningSubject,
} from '../utils/learningContent';
import { ModuleItemsPicker } from './ModuleItemsPicker';
import styles from './CurriculumLibrary.module.css';

const GRADES = Array.from({ length: TOP_GRADE + 1 }, (_, level) => [String(level), gradeLabel(level)] as const);

/**
 * The create and edit dialog of a piece of learning content. `onSave` answers whether the save went
 * through; the dialog stays open with what was typed when it did not.
 */
export function LearningContentForm({
  initial,
  editingId,
  willUnpublish,
  subjects,
  saving,
  onSave,
  onClose,
}: {
  initial: ContentFormValues;
  editingId?: string | null;
  willUnpublish: boolean;
  subjects: readonly LearningSubject[];
  saving: boolean;
  onSave: (values: ContentFormValues) => void;
  onClose: () => void;
}) {
  const [values, setValues] = useState(initial);
  const set = <K extends keyof ContentFormValues>(key: K, value: ContentFormValues[K]) =>
    setValues((v) => ({ ...v, [key]: value }));
  const { type } = values;
  const blocker = saveBlocker(values);
  const oldCategory = values.category && !subjects.some((s) => s.key === values.category) ? values.category : null;
  const subjectOptions = [
    ...subjects.map((s) => [s.key, s.label] as const),
    ...(oldCategory ? [[oldCategory, `${oldCategory} (old category, pick a subject)`] as const] : []),
  ];

  return (
    <KitModal
      title={editingId ? 'Edit Content' : 'New Learning Content'}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton
            disabled={saving || blocker !== null}
            title={type === 'MODULE' && values.items.length === 0 ? 'Add at least one item to the module' : undefined}
            onClick={() => onSave(values)}
          >
            {saving ? 'Saving…' : editingId ? 'Save Changes' : 'Save as draft'}
          </KitButton>
        </>
      }
    >
      <p className={styles.meta}>
        Once published, students in every school can see it. The grade range and subject decide who sees it first.
      </p>
      {willUnpublish && (
        <p className={styles.note}>
          This is published. Saving changes takes it down until the admin approves it again.
        </p>
      )}
      {type === 'MODULE' && (
        <p className={styles.meta}>
          A module is a set of books, videos, pictures and facts that students work through in order.
        </p>
      )}
      <KitField label="Type *">
        <KitSelect value={type} options={CONTENT_TYPES} onChange={(e) => set('type', e.target.value as ContentType)} />
      </KitField>
      <KitField label="Reading Level">
        <KitSelect
          value={values.readingLevel}
          placeholder="— none —"
          options={READING_LEVELS.map((level) => [level, level] as const)}
          onChange={(e) => set('readingLevel', e.target.value)}
        />
      </KitField>
      <KitField label="Title *">
        <KitInput
          autoFocus
          value={values.title}
          placeholder="e.g. Octopuses Have Three Hearts"
          onChange={(e) => set('title', e.target.value)}
        />
      </KitField>
      <KitField label="Author">
        <KitInput value={values.author} onChange={(e) => set('author', e.target.value)} />
      </KitField>
      <KitField label="Subject">
        <KitSelect
          value={values.category}
          placeholder="— pick a subject —"
          options={subjectOptions}
          onChange={(e) => set('category', e.target.value)}
        />
      </KitField>
      <KitField label="From grade">
        <KitSelect
          value={values.gradeFrom}
          placeholder="Any"
          options={GRADES}
          onChange={(e) => set('gradeFrom', e.target.value)}
        />
      </KitField>
      <KitField label="To grade">
        <KitSelect
          value={values.gradeTo}
          placeholder="Any"
          options={GRADES}
          onChange={(e) => set('gradeTo', e.target.value)}
        />
      </KitField>
      {gradesReversed(values.gradeFrom, values.gradeTo) ? (
        <p className={styles.note} role="alert">
          &apos;From grade&apos; must not be above &apos;To grade&apos;.
        </p>
      ) : (
        <p className={styles.meta}>
          {gradeRangeText(values.gradeFrom, values.gradeTo)}. Grades are the same in every education system: Grade 1 is
          a child&apos;s first year of primary school.
        </p>
      )}
      {type === 'MODULE' ? (
        <div>
          <span className={styles.rowTitle}>What students will learn</span>
          <RichTextEditor
            state={values.body}
            label="What students will learn"
            placeholder="Introduce the module"
            onChange={(html) => set('body', html)}
          />
        </div>
      ) : (
        <KitField
          label={
            type === 'BOOK'
              ? "Full text (used as the book's content — no separate upload needed)"
              : 'Body / description'
          }
        >
          <KitTextArea
            rows={type === 'BOOK' ? 12 : 3}
            value={values.body}
            onChange={(e) => set('body', e.target.value)}
          />
        </KitField>
      )}
      {type === 'MODULE' && (
        <ModuleItemsPicker items={values.items} onChange={(items) => set('items', items)} excludeId={editingId} />
      )}
      {type === 'VIDEO' ? (
        <KitField label="Video URL">
          <KitInput
            value={values.mediaUrl}
            placeholder="Link to a hosted video (e.g. YouTube)"
            onChange={(e) => set('mediaUrl', e.target.value)}
          />
        </KitField>
      ) : (
        <Upload
          heading={type === 'BOOK' || type === 'MODULE' ? 'Cover Image' : 'Media'}
          folder="learning_content"
          allowUrl
          image={values.mediaUrl || null}
          addHandler={(link) => set('mediaUrl', link)}
          cancelHandler={() => set('mediaUrl', '')}
        />
      )}
      <KitField label="Duration">
        <KitInput value={values.duration} placeholder="e.g. 45 min" onChange={(e) => set('duration', e.target.value)} />
      </KitField>
      {type === 'BOOK' && (
        <KitField label="Pages">
          <KitInput type="number" min={0} value={values.pages} onChange={(e) => set('pages', e.target.value)} />
        </KitField>
      )}
      <KitField label="Tags (comma-separated)">
        <KitInput
          value={values.tags}
          placeholder="e.g. marine biology, ocean"
          onChange={(e) => set('tags', e.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
