import { useState } from 'react';
import { KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { Upload } from '@/core/ui/images/Upload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { APPEND_SOCIAL_POST_UPDATE, type SocialPost } from '../api/socialPosts';
import { useSocialChange } from '../hooks/useSocialChange';
import { Overlay } from './Overlay';
import styles from './Social.module.css';

/** A photo, with an optional caption, added to a post while its occasion runs. */
export function PhotoUpdateDialog({
  post,
  onClose,
  onSaved,
}: {
  post: SocialPost;
  onClose: () => void;
  onSaved: () => void;
}) {
  const online = useOnlineStatus();
  const change = useSocialChange();
  const [media, setMedia] = useState('');
  const [caption, setCaption] = useState('');
  const [saving, setSaving] = useState(false);
  const heading = `Add Photo Update — ${post.title}`;

  const send = async () => {
    if (!media) return;
    setSaving(true);
    const ok = await change(
      APPEND_SOCIAL_POST_UPDATE,
      { input: { postId: post.id, media, caption: caption.trim() || null } },
      'Update posted',
      'Failed to post update',
    );
    setSaving(false);
    if (ok) onSaved();
  };

  return (
    <Overlay label={heading} onClose={onClose}>
      <h2 className={styles.title}>{heading}</h2>
      <div className={styles.form}>
        <Upload
          heading="Photo *"
          folder="social-posts"
          allowUrl
          isOnline={online}
          image={media || null}
          addHandler={setMedia}
          cancelHandler={() => setMedia('')}
        />
        <KitField label="Caption">
          <KitInput
            placeholder="What's happening right now?"
            value={caption}
            onChange={(e) => setCaption(e.target.value)}
          />
        </KitField>
      </div>
      <div className={styles.actions}>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton disabled={saving || !media} onClick={() => void send()}>
          {saving ? 'Posting…' : 'Post Update'}
        </KitButton>
      </div>
    </Overlay>
  );
}
