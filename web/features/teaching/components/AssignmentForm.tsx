import { useMemo, useState, type ReactNode } from 'react';
import { KitButton, KitDialog, KitField, KitInput, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import { ExternalLink } from '@/core/ui/links/ExternalLink';
import type { AssignmentPayload } from '../api/assignments';
import type { TeachingTerm } from '../types';
import { ASSIGNMENT_TYPES } from '../utils/assignments';
import { questionsTotal } from '../utils/assignmentQuestions';
import {
  EMPTY_FORM,
  assignmentPayloadOf,
  classOptionsFor,
  resourceOf,
  subjectLabel,
  type AssignmentFormState,
  type SectionRecord,
  type TeacherSubjectEntry,
} from '../utils/assignmentForm';
import { AssignmentQuestionBuilder } from './AssignmentQuestionBuilder';
import styles from './Assignments.module.css';

export interface AssignmentFormProps {
  subjects?: readonly TeacherSubjectEntry[];
  classes?: readonly SectionRecord[];
  terms: readonly TeachingTerm[];
  /** The position of the current term in `terms`. */
  currentTerm: number;
  isSaving: boolean;
  onSave: (payload: AssignmentPayload) => void;
  onClose: () => void;
}

const WEEKS = Array.from({ length: 20 }, (_, i) => i + 1);
const NO_SUBJECTS: readonly TeacherSubjectEntry[] = [];
const NO_SECTIONS: readonly SectionRecord[] = [];

function Select({
  label,
  value,
  onChange,
  children,
  title,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  children: ReactNode;
  title?: string;
}) {
  return (
    <KitField label={label}>
      <select className={kitStyles.input} value={value} title={title} onChange={(e) => onChange(e.target.value)}>
        {children}
      </select>
    </KitField>
  );
}

/** The "New Assignment" dialog: collects a new assignment and hands the page its payload; saves nothing itself. */
export function AssignmentForm({
  subjects = NO_SUBJECTS,
  classes = NO_SECTIONS,
  terms,
  currentTerm,
  isSaving,
  onSave,
  onClose,
}: AssignmentFormProps) {
  const [form, setForm] = useState<AssignmentFormState>(EMPTY_FORM);
  const [resourceName, setResourceName] = useState('');
  const [resourceUrl, setResourceUrl] = useState('');
  const set = <K extends keyof AssignmentFormState>(name: K, value: AssignmentFormState[K]) =>
    setForm((f) => ({ ...f, [name]: value }));
  const classOptions = useMemo(
    () => classOptionsFor(subjects, classes, form.subjectId, form.classId),
    [subjects, classes, form.subjectId, form.classId],
  );
  const hasQuestions = form.questions.length > 0;

  const addResource = () => {
    const resource = resourceOf(resourceName, resourceUrl);
    if (!resource) return;
    set('resources', [...form.resources, resource]);
    setResourceName('');
    setResourceUrl('');
  };
  const untouched = !form.title && !form.description && !form.subjectId && !form.classId;

  return (
    <KitDialog label="New Assignment" onClose={() => untouched && onClose()} outsideCloses>
      <div className={styles.header}>
        <h2 className={kitStyles.modalTitle}>New Assignment</h2>
        <KitButton kind="ghost" aria-label="Close" onClick={onClose}>
          ×
        </KitButton>
      </div>
      <div className={kitStyles.modalBody}>
        <KitField label="Title *">
          <KitInput
            autoFocus
            placeholder="e.g. Chapter 5 Homework"
            value={form.title}
            onChange={(e) => set('title', e.target.value)}
          />
        </KitField>
        <div className={styles.formGrid}>
          <Select label="Type" value={form.assignmentType} onChange={(v) => set('assignmentType', v)}>
            {ASSIGNMENT_TYPES.map((type) => (
              <option key={type} value={type}>
                {type}
              </option>
            ))}
          </Select>
          <Select
            label="Save as"
            value={form.status}
            onChange={(v) => set('status', v as AssignmentFormState['status'])}
          >
            <option value="DRAFT">Draft</option>
            <option value="PUBLISHED">Published</option>
          </Select>
          <Select
            label="Subject"
            value={form.subjectId}
            onChange={(v) => setForm((f) => ({ ...f, subjectId: v, classId: '' }))}
          >
            <option value="" disabled>
              — None —
            </option>
            {subjects.map((entry) => (
              <option key={entry.subject.id} value={entry.subject.id}>
                {subjectLabel(entry.subject.name)}
              </option>
            ))}
          </Select>
          <Select label="Class" value={form.classId} onChange={(v) => set('classId', v)}>
            <option value="">— None —</option>
            {classOptions.map((option) => (
              <option key={option.id} value={option.id}>
                {option.label}
              </option>
            ))}
          </Select>
          <Select label="Term" value={form.termId} onChange={(v) => set('termId', v)}>
            <option value="">— None —</option>
            {terms.map((term, index) => (
              <option key={term.id} value={term.id} disabled={index < currentTerm}>
                {term.name ?? ''}
              </option>
            ))}
          </Select>
          <KitField label="Due date">
            <KitInput type="datetime-local" value={form.dueDate} onChange={(e) => set('dueDate', e.target.value)} />
          </KitField>
          <KitField label="Opens on (optional)">
            <KitInput
              type="datetime-local"
              title="Students see the assignment from this time. Leave empty to show it as soon as it is published."
              value={form.opensAt}
              onChange={(e) => set('opensAt', e.target.value)}
            />
          </KitField>
          <Select label="Week (optional)" value={form.weekNumber} onChange={(v) => set('weekNumber', v)}>
            <option value="">— No week —</option>
            {WEEKS.map((week) => (
              <option key={week} value={String(week)}>
                Week {week}
              </option>
            ))}
          </Select>
          <KitField label="Total Points" hint={hasQuestions ? 'Auto-calculated from the questions below' : undefined}>
            <KitInput
              type="number"
              min={0}
              placeholder="100"
              disabled={hasQuestions}
              value={hasQuestions ? String(questionsTotal(form.questions)) : form.totalPoints}
              onChange={(e) => set('totalPoints', e.target.value)}
            />
          </KitField>
        </div>
        <AssignmentQuestionBuilder questions={form.questions} onChange={(list) => set('questions', list)} />
        <KitField label="Instructions (one per line)">
          <KitTextArea
            rows={4}
            placeholder="Read pages 45–60 and answer the following…"
            value={form.instructions}
            onChange={(e) => set('instructions', e.target.value)}
          />
        </KitField>
        <KitField label="Short Description (optional)">
          <KitInput
            placeholder="Brief one-line summary shown in lists"
            value={form.description}
            onChange={(e) => set('description', e.target.value)}
          />
        </KitField>
        <label>
          <input
            type="checkbox"
            checked={form.allowResponses}
            onChange={(e) => set('allowResponses', e.target.checked)}
          />{' '}
          Accept submissions
        </label>
        <label>
          <input
            type="checkbox"
            checked={form.allowLateSubmissions}
            onChange={(e) => set('allowLateSubmissions', e.target.checked)}
          />{' '}
          Allow late submissions
        </label>
        <section className={styles.section} aria-label="Resources / Attachments">
          <h3>Resources / Attachments</h3>
          <ul className={styles.chips}>
            {form.resources.map((resource, index) => (
              <li key={`${resource.url}-${index}`} className={styles.chip}>
                <ExternalLink url={resource.url} textOtherwise>
                  {resource.name || resource.url}
                </ExternalLink>
                <button
                  type="button"
                  aria-label={`Remove ${resource.name || resource.url}`}
                  onClick={() =>
                    set(
                      'resources',
                      form.resources.filter((_, i) => i !== index),
                    )
                  }
                >
                  ✕
                </button>
              </li>
            ))}
          </ul>
          <div className={styles.formRow}>
            <KitInput
              placeholder="Resource name (optional)"
              value={resourceName}
              onChange={(e) => setResourceName(e.target.value)}
            />
            <KitInput
              placeholder="URL *"
              value={resourceUrl}
              onChange={(e) => setResourceUrl(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault();
                  addResource();
                }
              }}
            />
            <KitButton kind="ghost" onClick={addResource}>
              + Add
            </KitButton>
          </div>
        </section>
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton kind="ghost" onClick={onClose} disabled={isSaving}>
          Cancel
        </KitButton>
        <KitButton onClick={() => onSave(assignmentPayloadOf(form))} disabled={isSaving || !form.title.trim()}>
          {isSaving ? 'Saving…' : 'Create Assignment'}
        </KitButton>
      </div>
    </KitDialog>
  );
}
