import { Icon } from '@mdi/react';
import { mdiClose, mdiPlus } from '@mdi/js';
import { useId, useState } from 'react';
import type { Club, ClubFormState, ClubFormValues, NamedPerson } from '../types';
import { DUES_FREQUENCIES, formProblem, formStateOf, formValuesOf, personName } from '../utils/clubs';
import { styles } from './clubsStyles';

export interface ClubFormProps {
  club: Club | null;
  categories: readonly string[];
  teachers: readonly NamedPerson[];
  students: readonly NamedPerson[];
  onClose: () => void;
  onSave: (values: ClubFormValues) => void;
  saving: boolean;
}

/** A new or edited club: its texts, advisor, limit, dues and officers. */
export function ClubForm({ club, categories, teachers, students, onClose, onSave, saving }: ClubFormProps) {
  const ids = useId();
  const [state, setState] = useState<ClubFormState>(() => formStateOf(club));
  const set = <K extends keyof ClubFormState>(key: K, value: ClubFormState[K]) =>
    setState((current) => ({ ...current, [key]: value }));
  const setOfficer = (index: number, field: 'role' | 'student', value: string) =>
    set(
      'officers',
      state.officers.map((row, i) => (i === index ? { ...row, [field]: value } : row)),
    );
  const heading = club ? 'Edit Club' : 'New Club';
  const problem = formProblem(state);
  const canSave = !!state.name.trim() && !problem && !saving;

  return (
    <form
      className={styles.panel}
      aria-label={heading}
      onSubmit={(event) => {
        event.preventDefault();
        if (canSave) onSave(formValuesOf(state));
      }}
    >
      <h2 className={styles.heading}>{heading}</h2>
      <label className={styles.field}>
        Name *
        <input
          className={styles.input}
          placeholder="e.g. Debate Club"
          value={state.name}
          onChange={(event) => set('name', event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Mission / description
        <textarea
          className={styles.input}
          placeholder="What this club is about"
          value={state.description}
          onChange={(event) => set('description', event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Category
        <input
          className={styles.input}
          list={`${ids}-categories`}
          placeholder="e.g. Debate & Public Speaking"
          value={state.category}
          onChange={(event) => set('category', event.target.value)}
        />
        <datalist id={`${ids}-categories`}>
          {categories.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
      </label>
      <label className={styles.field}>
        Faculty advisor
        <select className={styles.input} value={state.advisor} onChange={(event) => set('advisor', event.target.value)}>
          <option value="">—</option>
          {teachers.map((t) => (
            <option key={t.id} value={t.id}>
              {personName(t)}
            </option>
          ))}
        </select>
      </label>
      <div className={styles.row}>
        <label className={styles.field}>
          Max members
          <input
            className={styles.input}
            type="number"
            min={0}
            placeholder="Unlimited"
            value={state.maxMembers}
            onChange={(event) => set('maxMembers', event.target.value)}
          />
        </label>
        <label className={styles.field}>
          Dues amount
          <input
            className={styles.input}
            type="number"
            min={0}
            placeholder="0"
            value={state.duesAmount}
            onChange={(event) => set('duesAmount', event.target.value)}
          />
        </label>
        <label className={styles.field}>
          Dues frequency
          <select
            className={styles.input}
            value={state.duesFrequency}
            onChange={(event) => set('duesFrequency', event.target.value)}
          >
            {DUES_FREQUENCIES.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </label>
      </div>
      {problem && (
        <p className={styles.warning} role="alert">
          {problem}
        </p>
      )}
      <label className={styles.check}>
        <input type="checkbox" checked={state.isActive} onChange={(event) => set('isActive', event.target.checked)} />
        Active
      </label>
      <fieldset className={styles.panel}>
        <legend>Leadership team</legend>
        {state.officers.length === 0 && (
          <p className={styles.muted}>
            President, vice president, secretary, treasurer — whatever roles this club actually uses.
          </p>
        )}
        {state.officers.map((row, index) => (
          <div key={index} className={styles.row} data-testid="officer-row">
            <input
              className={styles.input}
              placeholder="Role (e.g. President)"
              value={row.role}
              onChange={(event) => setOfficer(index, 'role', event.target.value)}
            />
            <select
              className={styles.input}
              aria-label="Officer"
              value={row.student}
              onChange={(event) => setOfficer(index, 'student', event.target.value)}
            >
              <option value="">Select student</option>
              {students.map((s) => (
                <option key={s.id} value={s.id}>
                  {personName(s)}
                </option>
              ))}
            </select>
            <button
              type="button"
              className={styles.iconButton}
              title="Remove"
              aria-label="Remove"
              onClick={() =>
                set(
                  'officers',
                  state.officers.filter((_, i) => i !== index),
                )
              }
            >
              <Icon path={mdiClose} size={0.6} aria-hidden="true" />
            </button>
          </div>
        ))}
        <div className={styles.row}>
          <button
            type="button"
            className={styles.secondary}
            onClick={() => set('officers', [...state.officers, { role: '', student: '' }])}
          >
            <Icon path={mdiPlus} size={0.6} aria-hidden="true" /> Add officer
          </button>
        </div>
      </fieldset>
      <div className={styles.row}>
        <button type="button" className={styles.secondary} onClick={onClose} disabled={saving}>
          Cancel
        </button>
        <button type="submit" className={styles.button} disabled={!canSave}>
          {saving ? 'Saving…' : club ? 'Save Changes' : 'Create Club'}
        </button>
      </div>
    </form>
  );
}
