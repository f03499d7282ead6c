import { KitDialog } from '@/core/ui/compact/kit';
import { useState } from 'react';
import { ENTRANCE_CASS_TEXT } from '@qen/contract';
import { useEducationSystemLevels, useSessionTermOptions } from '@/features/structure';
import { useNotify } from '@/core/ui/kit/useNotify';
import { newAssessmentProblem, type NewAssessment } from '../hooks/useExamActions';
import styles from './Exam.module.css';

const TARGET_HINT =
  "Lets pupils currently in a different class (e.g. Primary 6) see this exam's questions at the level they're testing into (e.g. JSS1) — set who may take it below via Access settings.";

interface NewAssessmentDialogProps {
  onClose: () => void;
  /** Resolves true when the assessment was saved, so the dialog may close. */
  onCreate: (exam: NewAssessment) => Promise<boolean>;
}

export function NewAssessmentDialog({ onClose, onCreate }: NewAssessmentDialogProps) {
  const notify = useNotify();
  const { sessions, currentSessionId, termsOf } = useSessionTermOptions();
  const { classNames } = useEducationSystemLevels();
  const [name, setName] = useState('');
  const [chosenSession, setSession] = useState<string | null>(null);
  const [term, setTerm] = useState('');
  const [examDate, setExamDate] = useState('');
  const [cass, setCass] = useState('');
  const [category, setCategory] = useState<'INTERNAL' | 'ENTRANCE'>('INTERNAL');
  const [target, setTarget] = useState('');
  const [creating, setCreating] = useState(false);
  const session = chosenSession ?? currentSessionId;
  const terms = termsOf(session);
  const cassOptions = terms.find((t) => t.id === term)?.cass ?? [];
  const entrance = category === 'ENTRANCE';

  const submit = async () => {
    const exam: NewAssessment = {
      name: name.trim(),
      session,
      term,
      cass: entrance || !cass ? null : cass,
      examCategory: category,
      targetClass: entrance && target !== '' ? Number(target) : null,
      examDate,
    };
    const problem = newAssessmentProblem(exam);
    if (problem) {
      notify('error', problem);
      return;
    }
    setCreating(true);
    try {
      if (await onCreate(exam)) onClose();
    } finally {
      setCreating(false);
    }
  };

  return (
    <KitDialog className={styles.dialog} backdropClassName={styles.backdrop} label="New Assessment" onClose={onClose}>
      <div className={styles.dialogHead}>
        <h2 className={styles.title}>New Assessment</h2>
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <label className={styles.field}>
        Assessment Name *
        <input value={name} placeholder="e.g. First Term Examination" onChange={(e) => setName(e.target.value)} />
      </label>
      <label className={styles.field}>
        Session *
        <select
          value={session}
          onChange={(e) => {
            setSession(e.target.value);
            setTerm('');
            setCass('');
          }}
        >
          <option value="">Select session</option>
          {sessions.map((s) => (
            <option key={s.id} value={s.id}>
              {s.label}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.field}>
        Term *
        <select
          value={term}
          disabled={terms.length === 0}
          onChange={(e) => {
            setTerm(e.target.value);
            setCass('');
          }}
        >
          <option value="">Select term</option>
          {terms.map((t) => (
            <option key={t.id} value={t.id}>
              {t.name}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.field}>
        Assessment Date *
        <input type="date" value={examDate} onChange={(e) => setExamDate(e.target.value)} />
      </label>
      <label className={styles.field}>
        CASS Component (optional)
        <select
          value={entrance ? '' : cass}
          disabled={cassOptions.length === 0 || entrance}
          onChange={(e) => setCass(e.target.value)}
        >
          <option value="">— None —</option>
          {cassOptions.map((c) => (
            <option key={c.id} value={c.id}>
              {`${c.name} (${c.percentage}%)`}
            </option>
          ))}
        </select>
        {entrance && <span className={styles.hint}>{ENTRANCE_CASS_TEXT}</span>}
      </label>
      <label className={styles.field}>
        Assessment Type
        <select
          value={category}
          onChange={(e) => {
            const next = e.target.value as 'INTERNAL' | 'ENTRANCE';
            setCategory(next);
            if (next === 'ENTRANCE') setCass('');
            else setTarget('');
          }}
        >
          <option value="INTERNAL">Internal (counts toward reports)</option>
          <option value="ENTRANCE">Entrance / admissions exam</option>
        </select>
      </label>
      {entrance && (
        <label className={styles.field}>
          Content targets class level
          <select value={target} onChange={(e) => setTarget(e.target.value)}>
            <option value="">Same as each pupil&apos;s own class</option>
            {classNames.map((className, index) => (
              <option key={className} value={index}>
                {className}
              </option>
            ))}
          </select>
          <span className={styles.hint}>{TARGET_HINT}</span>
        </label>
      )}
      <div className={styles.dialogActions}>
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" disabled={creating} onClick={() => void submit()}>
          {creating ? 'Creating…' : 'Create Assessment'}
        </button>
      </div>
    </KitDialog>
  );
}
