import { useId, useState } from 'react';
import {
  firstRoleOf,
  formCriteriaOf,
  isActiveAward,
  ROLE_LABELS,
  type AwardFormValues,
  type AwardRecord,
} from '../utils/awards';
import { styles } from './awardsStyles';
import { ChoiceField } from './BallotEditor';

export interface SubjectOption {
  id: string;
  name: string;
}

export interface AwardFormProps {
  award: AwardRecord | null;
  categories: readonly string[];
  subjects: readonly SubjectOption[];
  onClose: () => void;
  onSave: (values: AwardFormValues) => void;
  saving: boolean;
}

const BASED_ON_SUGGESTIONS = ['Punctuality', 'Attendance', 'Subject Average', 'Overall Average', 'Behavior'];

/** A new or edited award: its texts, who it applies to and what ranks its nominees. */
export function AwardForm({ award, categories, subjects, onClose, onSave, saving }: AwardFormProps) {
  const ids = useId();
  const [title, setTitle] = useState(award?.title ?? '');
  const [description, setDescription] = useState(award?.description ?? '');
  const [category, setCategory] = useState(award?.category ?? '');
  const [role, setRole] = useState(firstRoleOf(award));
  const [basedOn, setBasedOn] = useState(() => formCriteriaOf(award).basedOn);
  const [subject, setSubject] = useState(() => formCriteriaOf(award).subject);
  const [isActive, setIsActive] = useState(award ? isActiveAward(award) : true);
  const heading = award ? 'Edit Award' : 'New Award';
  const complete = !!title.trim() && !!description.trim() && !!category.trim();

  const submit = () => {
    if (!complete || saving) return;
    onSave({
      title: title.trim(),
      description: description.trim(),
      category: category.trim(),
      applicableTo: [role],
      criteria: { basedOn: basedOn.trim() || null, ...(subject ? { subject } : {}) },
      isActive,
      isCustom: true,
    });
  };

  return (
    <form
      className={styles.panel}
      aria-label={heading}
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <h2 className={styles.heading}>{heading}</h2>
      <label className={styles.field}>
        Title *
        <input
          className={styles.input}
          placeholder="e.g. Most Punctual Student"
          value={title}
          onChange={(event) => setTitle(event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Description *
        <textarea
          className={styles.input}
          placeholder="What this award recognises"
          value={description}
          onChange={(event) => setDescription(event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Category *
        <input
          className={styles.input}
          list={`${ids}-categories`}
          placeholder="e.g. Character Awards"
          value={category}
          onChange={(event) => setCategory(event.target.value)}
        />
        <datalist id={`${ids}-categories`}>
          {categories.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
      </label>
      <ChoiceField label="Applies to" value={role} choices={ROLE_LABELS} onChange={setRole} />
      <label className={styles.field}>
        Based on
        <input
          className={styles.input}
          list={`${ids}-based-on`}
          placeholder="e.g. Punctuality, Attendance, Subject Average"
          value={basedOn}
          onChange={(event) => setBasedOn(event.target.value)}
        />
        <datalist id={`${ids}-based-on`}>
          {BASED_ON_SUGGESTIONS.map((s) => (
            <option key={s} value={s} />
          ))}
        </datalist>
        <span className={styles.muted}>
          Drives the recommended-nominee and auto-pick modes. Leave blank for manual-only awards.
        </span>
      </label>
      <label className={styles.field}>
        Subject (for Best-in-Subject)
        <select className={styles.input} value={subject} onChange={(event) => setSubject(event.target.value)}>
          <option value="">—</option>
          {subjects.map((s) => (
            <option key={s.id} value={s.id}>
              {s.name}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.check}>
        <input type="checkbox" checked={isActive} onChange={(event) => setIsActive(event.target.checked)} />
        Active
      </label>
      <div className={styles.row}>
        <button type="button" className={styles.secondary} onClick={onClose} disabled={saving}>
          Cancel
        </button>
        <button type="submit" className={styles.button} disabled={!complete || saving}>
          {saving ? 'Saving…' : award ? 'Save Changes' : 'Create Award'}
        </button>
      </div>
    </form>
  );
}
