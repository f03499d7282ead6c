import { useState } from 'react';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import {
  canSave,
  categoryLabel,
  formOf,
  policyValues,
  type PolicyCategory,
  type PolicyForm as FormState,
  type PolicyRecord,
  type PolicyValues,
} from '../utils/policies';
import { PolicyPdfUpload } from './PolicyPdfUpload';
import styles from './Policies.module.css';

export interface PolicyFormProps {
  policy: PolicyRecord | null;
  categories: readonly PolicyCategory[];
  onSave: (values: PolicyValues) => Promise<unknown>;
  onCancel: () => void;
  isOnline: boolean;
}

/** A new or edited policy: its title, category, order, content (rich text or a PDF) and whether it is published. */
export function PolicyForm({ policy, categories, onSave, onCancel, isOnline }: PolicyFormProps) {
  const [form, setForm] = useState<FormState>(() => formOf(policy));
  const [saving, setSaving] = useState(false);
  const set = (fields: Partial<FormState>) => setForm((current) => ({ ...current, ...fields }));

  const save = async () => {
    setSaving(true);
    try {
      await onSave(policyValues(form));
    } finally {
      setSaving(false);
    }
  };

  return (
    <form
      className={styles.form}
      aria-label={policy ? 'Edit Policy' : 'New Policy'}
      onSubmit={(event) => {
        event.preventDefault();
        if (canSave(form) && !saving) void save();
      }}
    >
      <h2 className={styles.title}>{policy ? 'Edit Policy' : 'New Policy'}</h2>
      <label className={styles.field}>
        Title *
        <input
          className={styles.input}
          placeholder="e.g. Code of Conduct"
          value={form.title}
          onChange={(event) => set({ title: event.target.value })}
        />
      </label>
      <label className={styles.field}>
        Category *
        <select
          className={styles.input}
          value={form.category}
          onChange={(event) => set({ category: event.target.value })}
        >
          <option value="">Select a category</option>
          {categories.map((c) => (
            <option key={c.name} value={c.name}>
              {categoryLabel(c)}
            </option>
          ))}
        </select>
      </label>
      {categories.length === 0 && (
        <p className={styles.muted}>No categories yet — add one from the Categories tab first.</p>
      )}
      <label className={styles.field}>
        Order
        <input className={styles.input} value={form.order} onChange={(event) => set({ order: event.target.value })} />
      </label>
      <fieldset className={styles.row}>
        <legend>Content</legend>
        {(
          [
            ['TEXT', 'Rich text'],
            ['PDF', 'PDF upload'],
          ] as const
        ).map(([value, label]) => (
          <label key={value}>
            <input
              type="radio"
              name="contentType"
              checked={form.contentType === value}
              onChange={() => set({ contentType: value })}
            />{' '}
            {label}
          </label>
        ))}
      </fieldset>
      {form.contentType === 'TEXT' ? (
        <RichTextEditor
          state={form.bodyHtml}
          onChange={(bodyHtml) => set({ bodyHtml })}
          placeholder="Write the policy text here..."
          label="Policy text"
        />
      ) : (
        <PolicyPdfUpload
          pdfUrl={form.pdfUrl}
          pdfFileName={form.pdfFileName}
          onUploaded={(pdfUrl, pdfFileName) => set({ pdfUrl, pdfFileName })}
          onRemove={() => set({ pdfUrl: null, pdfFileName: null })}
          isOnline={isOnline}
        />
      )}
      <label className={styles.row}>
        <input
          type="checkbox"
          checked={form.isPublished}
          onChange={(event) => set({ isPublished: event.target.checked })}
        />
        Published (visible to students, staff, and parents)
      </label>
      <div className={styles.row}>
        <button type="submit" className={styles.button} disabled={!canSave(form) || saving}>
          {policy ? 'Save Changes' : 'Create Policy'}
        </button>
        <button type="button" className={styles.iconButton} onClick={onCancel}>
          Cancel
        </button>
      </div>
    </form>
  );
}
