import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { behaviourComment, employmentChip, subjectCount, teachingLoadBand } from '../utils/staffList';
import { RatingGauge } from './RatingGauge';
import type { StaffKind } from '../utils/staffKinds';
import styles from './StaffList.module.css';

export type StaffRecord = Record<string, unknown> & { id: string };

const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** One staff member as a card: picture and name, ratings, load, subjects, conduct and "View". */
export function StaffCard({ record, kind, onView }: { record: StaffRecord; kind: StaffKind; onView: () => void }) {
  const ratings = num(record.studentRatings);
  const load = teachingLoadBand(record.teachingLoad);
  const chip =
    typeof record.employmentType === 'string' && record.employmentType ? employmentChip(record.employmentType) : null;
  const points = num(record.behavioralPoints);
  const infractions = Array.isArray(record.infractions) ? record.infractions.length : 0;
  const subjects = record.noOfSubjects;
  return (
    <article className={styles.card} aria-label={formatPersonName(record)}>
      <div className={styles.cardTop}>
        <Avatar
          firstName={record.firstName as string}
          lastName={record.lastName as string}
          image={record.image as string}
        />
        <div className={styles.who}>
          <strong>{formatPersonName(record)}</strong>
          <span className={styles.muted}>{String(record.email ?? '')}</span>
        </div>
        {chip && (
          <span className={styles.chip} style={{ color: chip.color, borderColor: chip.color }}>
            <span aria-hidden="true">{chip.icon}</span> {chip.label}
          </span>
        )}
      </div>
      <div className={styles.cardBody}>
        <div className={styles.rating}>
          <RatingGauge pct={ratings} />
          <div>
            <div>Student Ratings</div>
            <div className={styles.muted}>{`${ratings} /5 Stars`}</div>
          </div>
        </div>
        <div style={{ color: load.color }}>
          <div>Teaching Load</div>
          <div>{load.label}</div>
        </div>
        {typeof subjects === 'number' && <div>{subjectCount(subjects)}</div>}
      </div>
      {points !== 0 && <p className={styles.quote}>{`"${behaviourComment(points)}"`}</p>}
      {infractions > 0 ? (
        <p>{`${infractions} Infractions`}</p>
      ) : (
        <p className={styles.muted}>{`${infractions} infractions`}</p>
      )}
      <button type="button" className={styles.view} title={kind.viewTooltip} onClick={onView}>
        View
      </button>
    </article>
  );
}
