import { useEffect, useRef, useState } from 'react';
import { KitButton, KitDialog, KitField, KitInput, KitSelect, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import {
  LOCK_RENEWAL_MS,
  editorStateOf,
  hasUnsavedChanges,
  lockWarningApplies,
  weekSaveInput,
  type SchemeWeek,
  type WeekEditorState,
  type WeekSaveInput,
  type WeekTopicObject,
} from '../utils/schemeOfWork';
import { TopicCombobox, type TopicComboboxProps } from './TopicCombobox';
import styles from './SchemeOfWork.module.css';

export interface SchemeWeekEditorProps {
  week: SchemeWeek;
  editable: boolean;
  subject: string;
  classGrade: number;
  school: string;
  fetchTopics: TopicComboboxProps['fetchTopics'];
  onCreateTopic?: TopicComboboxProps['onCreate'];
  onSave: (input: WeekSaveInput) => unknown;
  onClose: () => void;
  onAcquireLock: (weekId: string) => unknown;
  onReleaseLock: (weekId: string) => unknown;
  isOnline: boolean;
  isSaving: boolean;
  /** The signed-in teacher: their own recent lock is no reason to warn them. */
  teacherId?: string | null;
}

const NOT_EDITABLE =
  "This week isn't editable right now — the scheme is either awaiting admin approval, already approved, or this week wasn't flagged for revision.";
const HELP =
  'Pick an existing topic or type a new one — new topics are shared with your co-teacher right away, and become standard for next term once admin approves this scheme. Most subjects need only one topic per week; add a strand row for subjects like English Studies that cover several parallel strands (Grammar, Reading & Comprehension, ...) in the same week.';
const STATUS_OPTIONS = [
  ['EMPTY', 'Empty'],
  ['DRAFT', 'Draft'],
  ['COMPLETE', 'Complete'],
] as const;

/** One week of the scheme edited under a lock: its topics by strand, objective, activities, resources and status. */
export function SchemeWeekEditor(props: SchemeWeekEditorProps) {
  const { week, editable, isOnline, isSaving, onAcquireLock, onReleaseLock } = props;
  // The week as it was opened: the base of the save, of the unsaved-change test and of the lock warning.
  const [opened] = useState(week);
  const [baseVersion] = useState(() => week.version ?? 1);
  const [state, setState] = useState<WeekEditorState>(() => editorStateOf(week));
  const [resource, setResource] = useState('');
  const dirty = hasUnsavedChanges(opened, state);

  useEffect(() => {
    if (!editable) return undefined;
    void onAcquireLock(week.id);
    return () => void onReleaseLock(week.id);
    // The lock follows the week and whether it is editable, not the callbacks' identity.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [week.id, editable]);

  const acquire = useRef(onAcquireLock);
  acquire.current = onAcquireLock;
  useEffect(() => {
    if (!editable || !dirty) return undefined;
    const timer = setInterval(() => void acquire.current(week.id), LOCK_RENEWAL_MS);
    return () => clearInterval(timer);
  }, [dirty, editable, week.id]);

  const holder = opened.lockedBy;
  const warn =
    editable && holder && holder.id !== props.teacherId && lockWarningApplies(opened, Date.now()) ? holder : null;
  const set = (patch: Partial<WeekEditorState>) => setState((current) => ({ ...current, ...patch }));
  const setRow = (index: number, patch: { strand?: string; topic?: WeekTopicObject }) =>
    set({ rows: state.rows.map((row, i) => (i === index ? { ...row, ...patch } : row)) });
  const addResource = () => {
    const text = resource.trim();
    if (!text) return;
    set({ resources: [...state.resources, text] });
    setResource('');
  };
  const many = state.rows.length > 1;

  return (
    <KitDialog
      className={`${kitStyles.modal} ${styles.dialog}`}
      label={`Week ${week.weekNumber}`}
      onClose={props.onClose}
      outsideCloses
    >
      <div className={`${kitStyles.modalTitle} ${styles.head}`}>
        <h2 className={kitStyles.modalTitle}>Week {week.weekNumber}</h2>
        <button type="button" className={styles.close} aria-label="Close" onClick={props.onClose}>
          ×
        </button>
      </div>
      <div className={kitStyles.modalBody}>
        {!editable && <p className={styles.notice}>{NOT_EDITABLE}</p>}
        {warn && (
          <p className={styles.notice} role="status">
            {warn.firstName} {warn.lastName} is currently editing this week. You can wait, or your save will be queued
            and may need admin to resolve a conflict afterwards.
          </p>
        )}
        {!isOnline && (
          <p className={styles.notice}>You&apos;re offline — your edit will be queued and sent when you reconnect.</p>
        )}
        <span className={kitStyles.fieldLabel}>{many ? 'Topics (by strand)' : 'Topic'}</span>
        {state.rows.map((row, index) => (
          <div className={styles.strandRow} key={index}>
            {(many || row.strand) && (
              <KitInput
                value={row.strand}
                disabled={!editable}
                placeholder="Strand (e.g. Grammar)"
                onChange={(event) => setRow(index, { strand: event.target.value })}
              />
            )}
            <TopicCombobox
              value={row.topic}
              subject={props.subject}
              classGrade={props.classGrade}
              school={props.school}
              fetchTopics={props.fetchTopics}
              onCreate={props.onCreateTopic}
              onChange={(topic) => setRow(index, { topic })}
              disabled={!editable}
            />
            {editable && many && (
              <button
                type="button"
                className={styles.close}
                title="Remove strand"
                aria-label="Remove strand"
                onClick={() => set({ rows: state.rows.filter((_, i) => i !== index) })}
              >
                ×
              </button>
            )}
          </div>
        ))}
        {editable && (
          <KitButton kind="ghost" onClick={() => set({ rows: [...state.rows, { strand: '', topic: null }] })}>
            + Add another strand
          </KitButton>
        )}
        <p className={styles.muted}>{HELP}</p>
        <KitField label="Objective (optional override)">
          <KitTextArea
            value={state.objective}
            disabled={!editable}
            placeholder={state.rows[0]?.topic?.objective || "Uses the topic's default objective if left blank"}
            onChange={(event) => set({ objective: event.target.value })}
          />
        </KitField>
        <KitField label="Activities">
          <KitTextArea
            value={state.activities}
            disabled={!editable}
            placeholder="What will students do this week?"
            onChange={(event) => set({ activities: event.target.value })}
          />
        </KitField>
        <span className={kitStyles.fieldLabel}>Resources</span>
        <ul className={styles.resources} aria-label="Resources">
          {state.resources.map((item, index) => (
            <li key={`${index}-${item}`}>
              {item}{' '}
              {editable && (
                <button
                  type="button"
                  className={styles.close}
                  aria-label={`Remove ${item}`}
                  onClick={() => set({ resources: state.resources.filter((_, i) => i !== index) })}
                >
                  ×
                </button>
              )}
            </li>
          ))}
        </ul>
        {editable && (
          <div className={styles.strandRow}>
            <KitInput
              value={resource}
              placeholder="Link or reference"
              onChange={(event) => setResource(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  addResource();
                }
              }}
            />
            <KitButton kind="ghost" onClick={addResource}>
              Add
            </KitButton>
          </div>
        )}
        {editable && (
          <KitField label="Status">
            <KitSelect
              aria-label="Status"
              value={state.status}
              options={STATUS_OPTIONS}
              onChange={(event) => set({ status: event.target.value })}
            />
          </KitField>
        )}
      </div>
      <div className={`${kitStyles.modalFoot} ${styles.foot}`}>
        <KitButton kind="ghost" onClick={props.onClose}>
          {editable ? 'Cancel' : 'Close'}
        </KitButton>
        {editable && (
          <KitButton disabled={isSaving} onClick={() => void props.onSave(weekSaveInput(week.id, state, baseVersion))}>
            {isSaving ? 'Saving…' : isOnline ? 'Save Week' : 'Save (Queue Offline)'}
          </KitButton>
        )}
      </div>
    </KitDialog>
  );
}
