import type { SocialPost } from '../api/socialPosts';
import { pollVotes, postDates, postTypeText, reactionsText } from '../utils/socialText';
import styles from './Social.module.css';

/** The status badge, "★ Boosted" and "Draft" beside a post's title. */
export function PostBadges({ post }: { post: SocialPost }) {
  return (
    <>
      <span className={styles.chip}>{post.status}</span>
      {post.isBoosted && <span className={styles.chip}>★ Boosted</span>}
      {!post.isPublished && <span className={styles.chip}>Draft</span>}
    </>
  );
}

/** What, when and where; the detail gives the school's name and the end day too. */
export function PostFacts({ post, detail = false }: { post: SocialPost; detail?: boolean }) {
  return (
    <p className={`${styles.line} ${styles.muted}`}>
      {detail && post.school.name && <span>{post.school.name}</span>}
      <span>{postTypeText(post)}</span>
      <span>{detail ? postDates(post) : postDates({ startDate: post.startDate, endDate: null })}</span>
      {post.location && <span>⌖ {post.location}</span>}
      <span>{reactionsText(post.reactionCount)}</span>
    </p>
  );
}

/** One chip per poll attached to the post; the detail adds its votes. */
export function PostPolls({ post, detail = false }: { post: SocialPost; detail?: boolean }) {
  if (post.voteSessions.length === 0) return null;
  return (
    <p className={styles.line}>
      {post.voteSessions.map((session) => (
        <span key={String(session.id)} className={styles.chip}>
          {String(session.title || 'Vote')} · {String(session.status ?? '')}
          {detail ? ` · ${pollVotes(session)} votes` : ''}
        </span>
      ))}
    </p>
  );
}
