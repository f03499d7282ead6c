import { KitButton } from '@/core/ui/compact/kit';
import type { SocialPost } from '../api/socialPosts';
import { PostBadges, PostFacts, PostPolls } from './PostMeta';
import styles from './Social.module.css';

export interface PostCardProps {
  post: SocialPost;
  deleting: boolean;
  publishing: boolean;
  onOpen: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onPublish: () => void;
  onAddPhoto: () => void;
}

/** A post in the list with its actions. */
export function PostCard({
  post,
  deleting,
  publishing,
  onOpen,
  onEdit,
  onDelete,
  onPublish,
  onAddPhoto,
}: PostCardProps) {
  return (
    <article className={styles.card} aria-label={post.title}>
      <div className={styles.line}>
        <button type="button" className={styles.cardTitle} title="View post" onClick={onOpen}>
          {post.title}
        </button>
        <PostBadges post={post} />
        <KitButton kind="ghost" title="Edit" aria-label={`Edit ${post.title}`} onClick={onEdit}>
          ✎
        </KitButton>
        <KitButton
          kind="ghost"
          title="Delete"
          aria-label={`Delete ${post.title}`}
          disabled={deleting}
          onClick={onDelete}
        >
          {deleting ? '…' : '🗑'}
        </KitButton>
      </div>
      <p>{post.description}</p>
      <PostFacts post={post} />
      <PostPolls post={post} />
      <div className={styles.actions}>
        {!post.isPublished && (
          <KitButton disabled={publishing} onClick={onPublish}>
            Publish
          </KitButton>
        )}
        <KitButton kind="ghost" onClick={onAddPhoto}>
          + Add Photo Update
        </KitButton>
      </div>
    </article>
  );
}
