import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import {
  reporterText,
  SEVERITY_TONES,
  STATUS_TONES,
  studentNameOf,
  utcDay,
  witnessList,
  type DisciplinaryRecord,
} from '../utils/discipline';
import { IncidentAcknowledgmentList } from './IncidentAcknowledgmentList';
import styles from './Discipline.module.css';

export interface DisciplinaryRecordCardProps {
  record: DisciplinaryRecord;
  onEdit: (record: DisciplinaryRecord) => void;
  onDelete: (record: DisciplinaryRecord) => void;
}

/** One incident: who, what, when and how serious; its details and acknowledgements when opened. */
export function DisciplinaryRecordCard({ record, onEdit, onDelete }: DisciplinaryRecordCardProps) {
  const [open, setOpen] = useState(false);
  const witnesses = witnessList(record.witnesses);
  const reporter = reporterText(record.reportedBy);
  const line = [record.title ?? '', record.term?.name || 'No term', record.date ? utcDay(record.date) : ''].join(' · ');
  return (
    <article className={styles.card} aria-label={record.title ?? 'Disciplinary record'}>
      <button type="button" className={styles.cardHead} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={styles.cardTitle}>
          <strong>{studentNameOf(record.student)}</strong>
          <span className={styles.muted}>{line}</span>
        </span>
        <KitBadge tone={SEVERITY_TONES[record.severity ?? ''] ?? 'muted'}>{titleCase(record.severity)}</KitBadge>
        <KitBadge tone={STATUS_TONES[record.status ?? ''] ?? 'muted'}>{titleCase(record.status)}</KitBadge>
        <span aria-hidden="true">{open ? '▴' : '▾'}</span>
      </button>
      {open && (
        <div className={styles.details}>
          <dl>
            <dt>Category</dt>
            <dd>{titleCase(record.category)}</dd>
            {record.description && (
              <>
                <dt>Description</dt>
                <dd>{record.description}</dd>
              </>
            )}
            {record.actionTaken && (
              <>
                <dt>Action taken</dt>
                <dd>{record.actionTaken}</dd>
              </>
            )}
            {record.resolution && (
              <>
                <dt>Resolution</dt>
                <dd>{record.resolution}</dd>
              </>
            )}
            {witnesses.length > 0 && (
              <>
                <dt>Witnesses</dt>
                <dd>{witnesses.join(', ')}</dd>
              </>
            )}
            <dt>Parent notified</dt>
            <dd>{record.parentNotified ? 'Yes' : 'No'}</dd>
            {reporter && (
              <>
                <dt>Reported by</dt>
                <dd>{reporter}</dd>
              </>
            )}
            <dt>Acknowledged</dt>
            <dd>
              <IncidentAcknowledgmentList recordId={record.id} role="ADMIN" />
            </dd>
          </dl>
          <div className={styles.buttons}>
            <KitButton kind="ghost" onClick={() => onEdit(record)}>
              Edit
            </KitButton>
            <KitButton kind="danger" onClick={() => onDelete(record)}>
              Delete
            </KitButton>
          </div>
        </div>
      )}
    </article>
  );
}
