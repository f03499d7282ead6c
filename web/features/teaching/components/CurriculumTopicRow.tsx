import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { topicDetails, topicStatusLabel, type CurriculumTopic } from '../utils/curriculumLibrary';
import styles from './CurriculumLibrary.module.css';

const TONES = { APPROVED: 'ok', PENDING_REVIEW: 'warn', REJECTED: 'bad' } as const;

/** One topic of the library: title, status, details, objective; Approve and Reject while it waits for review. */
export function CurriculumTopicRow({
  topic,
  onApprove,
  onReject,
  isBusy,
}: {
  topic: CurriculumTopic;
  onApprove: (id: string) => void;
  onReject: (id: string) => void;
  isBusy: boolean;
}) {
  return (
    <article className={styles.row} aria-label={topic.title}>
      <div className={styles.rowHead}>
        <span className={styles.rowTitle}>{topic.title}</span>
        <KitBadge tone={TONES[topic.status as keyof typeof TONES] ?? 'muted'}>
          {topicStatusLabel(topic.status)}
        </KitBadge>
      </div>
      <span className={styles.meta}>{topicDetails(topic)}</span>
      {topic.objective && <span>{topic.objective}</span>}
      {topic.status === 'PENDING_REVIEW' && (
        <div className={styles.rowActions}>
          <KitButton disabled={isBusy} onClick={() => onApprove(topic.id)}>
            Approve
          </KitButton>
          <KitButton kind="danger" disabled={isBusy} onClick={() => onReject(topic.id)}>
            Reject
          </KitButton>
        </div>
      )}
    </article>
  );
}
