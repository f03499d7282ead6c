import { KitDialog } from '@/core/ui/compact/kit';
import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { DB } from '@/core/data/DB';
import { markRecentlySaved } from '@/core/sync/engine/mergeRules';
import { useNotify } from '@/core/ui/kit/useNotify';
import { UPDATE_EXAM_TYPE } from '../api/examMonitorOperations';
import { graphQLErrorMessage, isNetworkError, secondsToMinutes } from '../utils/examRecords';
import {
  draftOfExamType,
  examTypeDraftProblem,
  offlineEventRecord,
  offlineExamTypeRecord,
  updateExamTypeInput,
  withExamDate,
  withMinutes,
  type ExamTypeDraft,
} from '../utils/examTypeEdit';
import styles from './Exam.module.css';
import { ExamTypeSettingsEditor } from './ExamTypeSettingsEditor';
import { InvigilatorPicker, type Invigilator, type TeacherRef } from './InvigilatorPicker';
import { DialogSaveActions } from './DialogSaveActions';

export interface EditExamTypeDialogProps {
  examType: Record<string, unknown>;
  onClose: () => void;
  onSaved: () => void;
  teachers: readonly TeacherRef[];
  isOnline: boolean;
}

const dayOf = (value: string | null | undefined) => (value ? value.slice(0, 10) : '');

/**
 * Edits one paper: online through the server, kept on this computer while offline or when the
 * server cannot be reached (the change log sends it later).
 */
export function EditExamTypeDialog({ examType, onClose, onSaved, teachers, isOnline }: EditExamTypeDialogProps) {
  const client = useApolloClient();
  const notify = useNotify();
  const [draft, setDraft] = useState<ExamTypeDraft>(() => draftOfExamType(examType));
  const [minutes, setMinutes] = useState(() => {
    const shown = secondsToMinutes(draft.timeAllowed);
    return shown === null ? '' : String(shown);
  });
  const [saving, setSaving] = useState(false);
  const change = (patch: Partial<ExamTypeDraft>) => setDraft((current) => ({ ...current, ...patch }));
  const setTime = (key: 'startTime' | 'endTime', value: string) =>
    setDraft((current) => ({
      ...current,
      event: {
        ...(current.event ?? { startDate: null, endDate: null, startTime: null, endTime: null }),
        [key]: value || null,
      },
    }));

  const saveHere = async (message: string): Promise<boolean> => {
    const now = Date.now();
    try {
      await DB.put('exam_types', offlineExamTypeRecord(draft, now), true);
      const eventId = draft.event?.id ?? draft.eventId;
      const stored = eventId ? await DB.get('events', eventId) : null;
      if (stored) await DB.put('events', offlineEventRecord(stored, draft, now), true);
    } catch (failure) {
      notify('error', failure instanceof Error ? failure.message : String(failure));
      return false;
    }
    notify('info', message);
    onSaved();
    return true;
  };

  const saveOnline = async (): Promise<boolean> => {
    try {
      const { data } = await client.mutate({
        mutation: UPDATE_EXAM_TYPE,
        variables: { input: updateExamTypeInput(draft) },
      });
      const { event, ...saved } = data!.updateExamType;
      await DB.put('exam_types', { ...saved, eventId: event?.id ?? draft.eventId }, false);
      markRecentlySaved('exam_types', draft.id);
      if (event) await DB.put('events', event, false);
      notify('success', 'Type updated');
      onSaved();
      return true;
    } catch (failure) {
      if (isNetworkError(failure)) return saveHere('Network error — saved offline, will retry');
      notify('error', graphQLErrorMessage(failure) || 'Failed to update type');
      return false;
    }
  };

  const save = async () => {
    const problem = examTypeDraftProblem(draft);
    if (problem) {
      notify('error', problem);
      return;
    }
    setSaving(true);
    try {
      const saved = isOnline ? await saveOnline() : await saveHere('Saved offline — will sync when online');
      if (saved) onClose();
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.backdrop}
      label="Edit Exam Type"
      onClose={() => !saving && onClose()}
    >
      <div className={styles.dialogHead}>
        <h2 className={styles.title}>Edit Exam Type</h2>
        <button type="button" aria-label="Close" disabled={saving} onClick={onClose}>
          ×
        </button>
      </div>
      <label className={styles.field}>
        Type Name *
        <input
          value={draft.type}
          placeholder="e.g. Paper 1, Science, Arts"
          onChange={(e) => change({ type: e.target.value })}
        />
      </label>
      <label className={styles.field}>
        Time Allowed (min)
        <input
          type="number"
          min={1}
          placeholder="e.g. 90"
          value={minutes}
          onChange={(e) => {
            setMinutes(e.target.value);
            setDraft((current) => withMinutes(current, e.target.value));
          }}
        />
      </label>
      <label className={styles.field}>
        Exam Date
        <input
          type="date"
          value={dayOf(draft.event?.startDate)}
          onChange={(e) => setDraft((current) => withExamDate(current, e.target.value))}
        />
      </label>
      <label className={styles.field}>
        Start Time
        <input
          type="time"
          value={draft.event?.startTime ?? ''}
          onChange={(e) => setTime('startTime', e.target.value)}
        />
      </label>
      <label className={styles.field}>
        End Time
        <input type="time" value={draft.event?.endTime ?? ''} onChange={(e) => setTime('endTime', e.target.value)} />
      </label>
      <label className={styles.field}>
        <span>
          <input
            type="checkbox"
            role="switch"
            checked={draft.isActive}
            onChange={(e) => change({ isActive: e.target.checked })}
          />{' '}
          Active (visible to students)
        </span>
      </label>
      <div className={styles.field}>
        Invigilators
        <InvigilatorPicker
          selected={draft.invigilators}
          teachers={teachers}
          onChange={(chosen: Invigilator[]) =>
            change({ invigilators: chosen.map((entry) => (typeof entry === 'string' ? entry : entry.id)) })
          }
        />
      </div>
      <h3>Type Settings</h3>
      <ExamTypeSettingsEditor settings={draft.settings} onChange={(settings) => change({ settings })} />
      <DialogSaveActions saving={saving} onClose={onClose} onSave={() => void save()} />
    </KitDialog>
  );
}
