import { titleCase } from '@/core/format/textCase';
import { formatDate, humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { DetailChip } from '@/features/people';
import { openIssuesText, unitStatusTone, usedText } from '../utils/equipmentRules';
import { FacilityPicture } from './FacilityPicture';
import styles from './Facilities.module.css';

type Row = Record<string, unknown>;
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** A unit's status chip: its status in words, coloured by what it means for lending it out. */
export function UnitStatusChip({ status }: { status: unknown }) {
  return (
    <DetailChip tone={unitStatusTone(status)}>{textOf(status) ? humanizeEnum(textOf(status)) : 'Unknown'}</DetailChip>
  );
}

/** A unit's thumbnail, when it has a picture. */
export function UnitThumb({ unit }: { unit: Row }) {
  if (!unit.image) return null;
  return (
    <span className={styles.thumb}>
      <FacilityPicture picture={textOf(unit.image)} alt={`${textOf(unit.label) || 'Unit'} picture`} />
    </span>
  );
}

/** One unit on the detail page: where it is, its state, its use and its open issues. */
export function EquipmentUnitCard({ unit }: { unit: Row }) {
  const open = Number(unit.openMaintenanceCount ?? 0);
  const logs = Array.isArray(unit.maintenanceLogs) ? (unit.maintenanceLogs as Row[]) : [];
  const lastUsed = textOf(unit.lastAssignedAt) || textOf(unit.lastUsed);
  const label = textOf(unit.label) || 'Unlabeled unit';
  return (
    <li className={styles.sectionCard} aria-label={label}>
      <div className={styles.cardHead}>
        <UnitThumb unit={unit} />
        <strong>{label}</strong>
        <UnitStatusChip status={unit.status} />
      </div>
      <div className={styles.meta}>
        <span>Condition: {unit.condition ? titleCase(textOf(unit.condition)) : '—'}</span>
        <span>Location: {textOf(unit.location) || '—'}</span>
        <span>Serial: {textOf(unit.serialNumber) || '—'}</span>
        <span>{usedText(unit.assignmentCount)}</span>
        <span>Last used: {lastUsed ? formatDate(lastUsed) : 'Never'}</span>
      </div>
      {open > 0 && <p className={styles.error}>{openIssuesText(open)}</p>}
      {logs.slice(0, 2).map((log, i) => (
        <p key={textOf(log.id) || i} className={styles.hint}>
          {textOf(log.issue)} ({humanizeEnum(textOf(log.status))})
        </p>
      ))}
    </li>
  );
}
