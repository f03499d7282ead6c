import { useEffect, useMemo, useState } from 'react';
import { Overlay } from './AdminWeeklyReportParts';
import styles from './AdminWeeklyReports.module.css';

export interface SessionWithTerms {
  id: string;
  year?: number | string | null;
  terms?: Array<{ id: string; name?: string | null }> | null;
}

export interface GenerationChoice {
  termId: string;
  referenceDate: string;
  force: boolean;
}

/** Today's date as its UTC calendar day, the way the date box writes days. */
export const utcToday = () => new Date().toISOString().slice(0, 10);

/** "2024/2025" for a session of 2024. */
export const sessionLabel = (session: SessionWithTerms) => `${session.year}/${Number(session.year) + 1}`;

/** What the school-wide generation needs: the term its reports belong to, a day of the week, and whether to overwrite. */
export function GenerateSchoolReportsDialog({
  sessions,
  onClose,
  onConfirm,
  generating,
}: {
  sessions: readonly SessionWithTerms[];
  onClose: () => void;
  onConfirm: (choice: GenerationChoice) => void;
  generating: boolean;
}) {
  const [sessionId, setSessionId] = useState(sessions[0]?.id ?? '');
  const [termId, setTermId] = useState('');
  const [referenceDate, setReferenceDate] = useState(utcToday);
  const [force, setForce] = useState(false);
  const terms = useMemo(() => sessions.find((s) => s.id === sessionId)?.terms ?? [], [sessions, sessionId]);

  // Whenever the chosen session's terms change, its first term is chosen.
  useEffect(() => setTermId(terms[0]?.id ?? ''), [terms]);

  const today = utcToday();
  return (
    <Overlay label="⚡ Auto-Generate School Reports" onClose={onClose}>
      <div className={styles.dialogHead}>
        <div>
          <h2 className={styles.dialogTitle}>⚡ Auto-Generate School Reports</h2>
          <p className={styles.muted}>Creates reports for every student in every class for the selected week.</p>
        </div>
        <button type="button" className={styles.iconButton} onClick={onClose} aria-label="Close">
          ✕
        </button>
      </div>
      <label className={styles.field}>
        <span>
          Session <span aria-hidden="true">*</span>
        </span>
        <select
          value={sessionId}
          onChange={(event) => {
            setSessionId(event.target.value);
            setTermId('');
          }}
        >
          <option value="">Select a session…</option>
          {sessions.map((session) => (
            <option key={session.id} value={session.id}>
              {sessionLabel(session)}
            </option>
          ))}
        </select>
      </label>
      <label className={styles.field}>
        <span>
          Term <span aria-hidden="true">*</span>
        </span>
        <select value={termId} disabled={terms.length === 0} onChange={(event) => setTermId(event.target.value)}>
          {terms.length === 0 ? (
            <option value="">Select a session first…</option>
          ) : (
            <>
              <option value="">Select a term…</option>
              {terms.map((term) => (
                <option key={term.id} value={term.id}>
                  {term.name}
                </option>
              ))}
            </>
          )}
        </select>
        <small className={styles.muted}>Reports will be attributed to this term.</small>
      </label>
      <label className={styles.field}>
        <span>Reference Date</span>
        <input
          type="date"
          value={referenceDate}
          max={today}
          onChange={(event) => setReferenceDate(event.target.value)}
        />
        <small className={styles.muted}>The Mon–Fri week containing this date will be used.</small>
      </label>
      {referenceDate > today && (
        <p className={styles.error} role="alert">
          The reference date cannot be after today.
        </p>
      )}
      <label className={styles.switchRow}>
        <input type="checkbox" role="switch" checked={force} onChange={(event) => setForce(event.target.checked)} />
        <span>Overwrite existing reports</span>
      </label>
      <small className={styles.muted}>Submitted, reviewed and acknowledged reports are never touched.</small>
      {force && (
        <p className={styles.warning}>
          ⚠️ Existing auto-generated and draft reports for this week will be overwritten.
        </p>
      )}
      <div className={styles.dialogFoot}>
        <button type="button" className={styles.ghostButton} onClick={onClose} disabled={generating}>
          Cancel
        </button>
        <button
          type="button"
          className={styles.primaryButton}
          disabled={!termId || generating || !referenceDate || referenceDate > today}
          onClick={() => onConfirm({ termId, referenceDate, force })}
        >
          {generating ? (
            <>
              <span className={styles.spin} aria-hidden="true" /> Generating…
            </>
          ) : (
            '⚡ Generate Reports'
          )}
        </button>
      </div>
    </Overlay>
  );
}
