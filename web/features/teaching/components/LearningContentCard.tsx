import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import {
  cardActions,
  contentStatus,
  countText,
  gradeRangeText,
  typeLabel,
  type CardAction,
  type LearningContent,
  type LearningSubject,
} from '../utils/learningContent';
import styles from './CurriculumLibrary.module.css';

const ACTION_LABELS: Record<CardAction, string> = {
  edit: 'Edit',
  takeDown: 'Take down',
  submit: 'Submit for approval',
  unpublish: 'Unpublish',
  publish: 'Publish',
  sendBack: 'Send back',
  delete: 'Delete',
};

const STATUS_TONES = { Published: 'ok', 'Awaiting approval': 'warn', 'Changes asked': 'bad' } as const;

/** One piece of learning content with its details and the actions the viewer may take. */
export function LearningContentCard({
  item,
  asTeacher,
  subjects,
  busy,
  onAction,
}: {
  item: LearningContent;
  asTeacher: boolean;
  subjects: readonly LearningSubject[];
  busy: boolean;
  onAction: (action: CardAction, item: LearningContent) => void;
}) {
  const status = contentStatus(item);
  const subject = item.category ? (subjects.find((s) => s.key === item.category)?.label ?? item.category) : null;
  const details = [
    !asTeacher && item.authorName ? `By ${item.authorName}` : null,
    item.type === 'MODULE' ? countText(item.itemCount, 'item', 'items') : null,
    gradeRangeText(item.gradeFrom, item.gradeTo),
    subject,
    countText(item.viewCount, 'view', 'views'),
    countText(item.likeCount, 'like', 'likes'),
    item.averageRating != null ? `★ ${item.averageRating.toFixed(1)}` : null,
  ].filter(Boolean);
  return (
    <article className={styles.card} aria-label={item.title}>
      <div className={styles.rowHead}>
        <span className={styles.rowTitle}>{item.title}</span>
        <KitBadge>{typeLabel(item.type)}</KitBadge>
        <KitBadge tone={STATUS_TONES[status as keyof typeof STATUS_TONES] ?? 'muted'}>{status}</KitBadge>
      </div>
      <span className={styles.meta}>{details.join(' · ')}</span>
      {!item.isPublished && item.reviewStatus === 'REJECTED' && item.reviewNote && (
        <span className={styles.note}>Admin&apos;s note: {item.reviewNote}</span>
      )}
      <div className={styles.cardActions}>
        {cardActions(item, asTeacher).map((action) => (
          <KitButton
            key={action}
            kind={action === 'delete' ? 'danger' : action === 'edit' ? 'ghost' : 'primary'}
            disabled={busy}
            onClick={() => onAction(action, item)}
          >
            {ACTION_LABELS[action]}
          </KitButton>
        ))}
      </div>
    </article>
  );
}
