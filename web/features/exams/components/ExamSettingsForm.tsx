import { KitDialog } from '@/core/ui/compact/kit';
import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { ENTRANCE_CASS_TEXT } from '@qen/contract';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { markRecentlySaved } from '@/core/sync/engine/mergeRules';
import { toUtcDayKey } from '@/core/format/utcDay';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useEducationSystemLevels, useSessionTermOptions } from '@/features/structure';
import { UPDATE_EXAM } from '../api/examDetailOperations';
import { checkExamConflicts, cleanExamSettings, graphQLErrorMessage, isNetworkError } from '../utils/examRecords';
import type { ExamSettings } from '../utils/examSettings';
import styles from './Exam.module.css';
import detail from './ExamDetail.module.css';
import { ExamSettingsEditor } from './ExamSettingsEditor';
import type { PickerOption } from './SearchableMultiPicker';
import { DialogSaveActions } from './DialogSaveActions';

/** A row of exams_with_event, as the edit dialog reads it. */
export interface EditableExam {
  id: string;
  name?: string | null;
  instructions?: string | null;
  isFinalized?: boolean | number | null;
  sessionId?: string | null;
  termId?: string | null;
  cassId?: string | null;
  examCategory?: string | null;
  targetClass?: number | null;
  settings?: unknown;
  eventId?: string | null;
  event?: { id?: string; startDate?: string | null; endDate?: string | null } | null;
  [field: string]: unknown;
}

interface ExamSettingsFormProps {
  exam: EditableExam;
  onClose: () => void;
  onSaved: () => void;
  classOptions: readonly PickerOption[];
  studentOptions: readonly PickerOption[];
  isOnline: boolean;
}

const asDateTime = (day: string) => `${day}T00:00:00.000Z`;

/** The "Edit Assessment" dialog: the exam's name, date, session, term, type and settings. */
export function ExamSettingsForm({
  exam,
  onClose,
  onSaved,
  classOptions,
  studentOptions,
  isOnline,
}: ExamSettingsFormProps) {
  const client = useApolloClient();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => String(state.school.school?.id ?? ''));
  const { sessions, termsOf } = useSessionTermOptions();
  const { classNames } = useEducationSystemLevels();
  const [draft, setDraft] = useState<EditableExam>(() => ({ ...exam, isFinalized: Boolean(Number(exam.isFinalized)) }));
  const [day, setDay] = useState(() => (exam.event?.startDate ? toUtcDayKey(exam.event.startDate) : ''));
  const [saving, setSaving] = useState(false);
  const set = (fields: Partial<EditableExam>) => setDraft((current) => ({ ...current, ...fields }));
  const terms = termsOf(draft.sessionId ?? '');
  const cassOptions = terms.find((term) => term.id === draft.termId)?.cass ?? [];
  const entrance = draft.examCategory === 'ENTRANCE';
  const eventId = (draft.event?.id as string | undefined) ?? draft.eventId ?? null;

  const saveHere = async () => {
    const now = new Date().toISOString();
    await DB.put(
      'exams',
      {
        id: draft.id,
        name: String(draft.name ?? '').trim(),
        instructions: draft.instructions ?? null,
        isFinalized: Boolean(draft.isFinalized),
        sessionId: draft.sessionId,
        termId: draft.termId,
        cassId: draft.cassId || null,
        examCategory: draft.examCategory || 'INTERNAL',
        targetClass: draft.targetClass ?? null,
        settings: draft.settings,
        eventId,
        updatedAt: now,
      },
      true,
    );
    if (day && eventId) {
      try {
        const stored = await DB.get('events', eventId);
        if (stored) {
          await DB.put(
            'events',
            { ...stored, startDate: asDateTime(day), endDate: asDateTime(day), updatedAt: now },
            true,
          );
        }
      } catch (failure) {
        console.warn('[examShared] Could not update linked event offline:', failure);
      }
    }
  };

  const save = async () => {
    const name = String(draft.name ?? '').trim();
    const problem = !name
      ? 'Assessment name is required'
      : !day && !eventId
        ? 'Assessment date is required'
        : !draft.sessionId
          ? 'Session is required'
          : !draft.termId
            ? 'Term is required'
            : await checkExamConflicts({ name, termId: draft.termId, cassId: draft.cassId }, draft.id);
    if (problem) {
      notify('error', problem);
      return;
    }
    setSaving(true);
    try {
      if (!isOnline) {
        await saveHere();
        notify('info', 'Saved offline — will sync when online');
        onSaved();
        onClose();
        return;
      }
      try {
        const { data } = await client.mutate({
          mutation: UPDATE_EXAM,
          variables: {
            input: {
              id: draft.id,
              name,
              instructions: draft.instructions ?? null,
              isFinalized: Boolean(draft.isFinalized),
              session: draft.sessionId!,
              term: draft.termId!,
              cass: entrance ? null : draft.cassId || null,
              examCategory: draft.examCategory || 'INTERNAL',
              targetClass: entrance ? (draft.targetClass ?? null) : null,
              settings: cleanExamSettings(draft.settings) ?? null,
              school: schoolId,
              ...(day ? { event: { id: eventId, startDate: asDateTime(day), endDate: asDateTime(day) } } : {}),
            },
          },
        });
        const { event, types: _types, ...saved } = data!.updateExam;
        const now = new Date().toISOString();
        await DB.put('exams', { ...saved, eventId: saved.eventId ?? event?.id ?? eventId, updatedAt: now }, false);
        markRecentlySaved('exams', draft.id, now);
        if (event) await DB.put('events', event, false);
        notify('success', 'Assessment updated');
        onSaved();
        onClose();
      } catch (failure) {
        if (!isNetworkError(failure)) {
          notify('error', graphQLErrorMessage(failure) || 'Failed to update assessment');
          return;
        }
        await saveHere();
        notify('error', 'Network error — saved offline, will retry');
        onSaved();
        onClose();
      }
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitDialog
      className={`${styles.dialog} ${detail.tallDialog}`}
      backdropClassName={styles.backdrop}
      label="Edit Assessment"
      onClose={() => !saving && onClose()}
    >
      <div className={styles.dialogHead}>
        <h2 className={styles.title}>Edit Assessment</h2>
        <button type="button" aria-label="Close" disabled={saving} onClick={onClose}>
          ×
        </button>
      </div>
      <label className={styles.field}>
        Exam Name *
        <input
          value={String(draft.name ?? '')}
          placeholder="e.g. First Term Examination"
          onChange={(event) => set({ name: event.target.value })}
        />
      </label>
      <label className={styles.field}>
        Exam Date *
        <input type="date" value={day} onChange={(event) => setDay(event.target.value)} />
        {day && <span className={styles.hint}>This will update the linked exam event.</span>}
      </label>
      <label className={styles.field}>
        Session *
        <select
          value={draft.sessionId ?? ''}
          onChange={(event) => set({ sessionId: event.target.value, termId: '', cassId: null })}
        >
          <option value="">Select session</option>
          {sessions.map((session) => (
            <option key={session.id} value={session.id}>
              {session.label}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.field}>
        Term *
        <select
          value={draft.termId ?? ''}
          disabled={terms.length === 0}
          onChange={(event) => set({ termId: event.target.value, cassId: null })}
        >
          <option value="">Select term</option>
          {terms.map((term) => (
            <option key={term.id} value={term.id}>
              {term.name}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.field}>
        CASS Component (optional)
        <select
          value={entrance ? '' : (draft.cassId ?? '')}
          disabled={cassOptions.length === 0 || entrance}
          onChange={(event) => set({ cassId: event.target.value || null })}
        >
          <option value="">— None —</option>
          {cassOptions.map((cass) => (
            <option key={cass.id} value={cass.id}>
              {`${cass.name} (${cass.percentage}%)`}
            </option>
          ))}
        </select>
        {entrance && <span className={styles.hint}>{ENTRANCE_CASS_TEXT}</span>}
      </label>
      <label className={styles.field}>
        Assessment Type
        <select
          value={draft.examCategory ?? 'INTERNAL'}
          onChange={(event) =>
            event.target.value === 'ENTRANCE'
              ? set({ examCategory: 'ENTRANCE', cassId: null })
              : set({ examCategory: 'INTERNAL', targetClass: null })
          }
        >
          <option value="INTERNAL">Internal (counts toward reports)</option>
          <option value="ENTRANCE">Entrance / admissions exam</option>
        </select>
      </label>
      {entrance && (
        <label className={styles.field}>
          Content targets class level
          <select
            value={draft.targetClass ?? ''}
            onChange={(event) => set({ targetClass: event.target.value === '' ? null : Number(event.target.value) })}
          >
            <option value="">Same as each pupil&apos;s own class</option>
            {classNames.map((className, index) => (
              <option key={className} value={index}>
                {className}
              </option>
            ))}
          </select>
        </label>
      )}
      <label className={styles.field}>
        Instructions
        <textarea
          rows={3}
          value={String(draft.instructions ?? '')}
          placeholder="General instructions shown to students…"
          onChange={(event) => set({ instructions: event.target.value })}
        />
      </label>
      <label className={styles.field}>
        <span>
          <input
            type="checkbox"
            checked={Boolean(draft.isFinalized)}
            onChange={(event) => set({ isFinalized: event.target.checked })}
          />{' '}
          Finalized (locks editing)
        </span>
      </label>
      <h3>Exam Settings</h3>
      <ExamSettingsEditor
        settings={draft.settings}
        onChange={(settings: ExamSettings) => set({ settings })}
        classOptions={classOptions}
        studentOptions={studentOptions}
      />
      <DialogSaveActions saving={saving} onClose={onClose} onSave={() => void save()} />
    </KitDialog>
  );
}
