import { KitButton } from '@/core/ui/compact/kit';
import {
  sideClassText,
  sideDetailText,
  suggestionPill,
  type ConflictSide,
  type ConflictSideName,
  type ConflictSlot,
  type ConflictSuggestion,
} from '../utils/timetableReview';
import styles from './TimetableReview.module.css';

const localDate = (value: string | null | undefined) => {
  const date = value ? new Date(value) : null;
  return date && !Number.isNaN(date.getTime()) ? date.toLocaleDateString() : null;
};

function Side({
  name,
  side,
  suggestion,
  onPick,
  resolving,
}: {
  name: ConflictSideName;
  side: ConflictSide | null | undefined;
  suggestion: ConflictSuggestion | null | undefined;
  onPick: (winningTimetableId: string) => void;
  resolving: boolean;
}) {
  const pill = suggestionPill(name, suggestion);
  const timetableId = side?.sourceTimetable?.id;
  return (
    <div className={styles.side} data-side={name}>
      <div className={styles.badges}>
        <strong>{name === 'existing' ? 'Existing booking' : 'Incoming booking'}</strong>
        {name === 'existing' && <span className={styles.pill}>Currently holds slot</span>}
        {pill && <span className={`${styles.pill} ${styles.suggested}`}>{pill}</span>}
      </div>
      <span>{sideClassText(side)}</span>
      <span className={styles.meta}>{sideDetailText(side)}</span>
      <KitButton kind="ghost" disabled={resolving || !timetableId} onClick={() => timetableId && onPick(timetableId)}>
        Keep this one
      </KitButton>
    </div>
  );
}

/** One double-booked slot: the holder and the newcomer side by side, the suggested one marked. */
export function ConflictSlotCard({
  slot,
  suggestion,
  onPick,
  resolving,
}: {
  slot: ConflictSlot;
  suggestion?: ConflictSuggestion | null;
  onPick: (winningTimetableId: string) => void;
  resolving: boolean;
}) {
  const detected = localDate(slot.detectedAt);
  return (
    <article className={styles.slot} aria-label={`${slot.day} period ${slot.period}`}>
      <p className={styles.meta}>
        {`${slot.day} · Period ${slot.period}`}
        {detected && ` · detected ${detected}`}
      </p>
      <div className={styles.sides}>
        <Side name="existing" side={slot.existing} suggestion={suggestion} onPick={onPick} resolving={resolving} />
        <Side name="incoming" side={slot.incoming} suggestion={suggestion} onPick={onPick} resolving={resolving} />
      </div>
      {suggestion?.recommended && (
        <ul className={styles.reasons}>
          {suggestion.reasons.map((reason) => (
            <li key={reason}>{`💡 ${reason}`}</li>
          ))}
        </ul>
      )}
      <p className={styles.meta}>
        The losing class timetable is sent back for revision — its class teacher will need to re-pick this slot.
      </p>
    </article>
  );
}
