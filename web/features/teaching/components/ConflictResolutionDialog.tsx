import { useState } from 'react';
import { KitButton, KitModal } from '@/core/ui/compact/kit';
import {
  applyLabel,
  chooseSide,
  CONFLICT_FIELDS,
  editorName,
  localDateTime,
  MALFORMED_CONFLICT,
  resolutionInput,
  SIDE_LETTER,
  sideOf,
  type ConflictResolutionInput,
  type ConflictVersion,
  type FieldChoices,
  type ReviewWeek,
  type Side,
} from '../utils/schemeReview';
import styles from './CurriculumReview.module.css';

const SIDES: readonly Side[] = ['FIRST', 'SECOND'];

/**
 * Settles a week two teachers changed from the same version: pick version A or B as the base, then
 * take single fields from the other.
 */
export function ConflictResolutionDialog({
  week,
  onResolve,
  onClose,
  isResolving,
  resolverId,
  resolverModel,
}: {
  week: ReviewWeek;
  onResolve: (input: ConflictResolutionInput) => void;
  onClose: () => void;
  isResolving: boolean;
  resolverId: string;
  resolverModel: string;
}) {
  const [base, setBase] = useState<Side | null>(null);
  const [choices, setChoices] = useState<FieldChoices>({});
  const versions = week.conflictVersions ?? [];
  const [a, b] = versions;
  const close = (
    <KitButton kind="ghost" onClick={onClose}>
      Cancel
    </KitButton>
  );
  if (!a || !b) {
    return (
      <KitModal label={`Week ${week.weekNumber}`} title={`Week ${week.weekNumber}`} onClose={onClose} footer={close}>
        <p className={styles.error} role="alert">
          {MALFORMED_CONFLICT(versions.length)}
        </p>
      </KitModal>
    );
  }
  const version: Record<Side, ConflictVersion> = { FIRST: a, SECOND: b };
  return (
    <KitModal
      label={`Resolve Week ${week.weekNumber} Conflict`}
      title={`Resolve Week ${week.weekNumber} Conflict`}
      onClose={onClose}
      footer={
        <>
          {close}
          <KitButton
            disabled={!base || isResolving}
            onClick={() => base && onResolve(resolutionInput(week.id, base, choices, resolverId, resolverModel))}
          >
            {applyLabel(base, choices, isResolving)}
          </KitButton>
        </>
      }
    >
      <p className={styles.note}>
        Two teachers edited this week while offline. Pick a starting version, then override individual fields below if
        you want to keep pieces of both instead of discarding one wholesale.
      </p>
      <div className={styles.columns}>
        {SIDES.map((side) => (
          <button
            key={side}
            type="button"
            aria-pressed={base === side}
            className={[styles.version, base === side ? styles.chosen : ''].filter(Boolean).join(' ')}
            onClick={() => {
              setBase(side);
              setChoices({});
            }}
          >
            <strong>Version {SIDE_LETTER[side]}</strong>
            <span className={styles.muted}>
              {editorName(version[side].editedBy)} · {localDateTime(version[side].editedAt)}
            </span>
            {CONFLICT_FIELDS.map((field) => (
              <span key={field.label}>
                <span className={styles.label}>{field.label}: </span>
                {field.show(version[side])}
              </span>
            ))}
          </button>
        ))}
      </div>
      {base && (
        <table className={styles.merge} aria-label="Merge fields">
          <tbody>
            {CONFLICT_FIELDS.map((field) => {
              const shown = sideOf(choices, field.keys, base);
              return (
                <tr key={field.label}>
                  <th scope="row">{field.label}</th>
                  {SIDES.map((side) => (
                    <td key={side}>
                      <button
                        type="button"
                        aria-pressed={shown === side}
                        aria-label={`${field.label} from version ${SIDE_LETTER[side]}`}
                        className={[styles.pick, shown === side ? styles.chosen : ''].filter(Boolean).join(' ')}
                        onClick={() => setChoices((current) => chooseSide(current, field.keys, side, base))}
                      >
                        {field.show(version[side])}
                      </button>
                    </td>
                  ))}
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </KitModal>
  );
}
