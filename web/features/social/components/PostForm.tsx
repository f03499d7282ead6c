import { useState } from 'react';
import { KitButton, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { Upload } from '@/core/ui/images/Upload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { CREATE_SOCIAL_POST, UPDATE_SOCIAL_POST, type SocialPost } from '../api/socialPosts';
import { useSocialChange } from '../hooks/useSocialChange';
import { dayToTime, SOCIAL_POST_TYPES } from '../utils/socialText';
import { Overlay } from './Overlay';
import styles from './Social.module.css';

interface Form {
  title: string;
  description: string;
  type: string;
  customTypeLabel: string;
  startDate: string;
  endDate: string;
  location: string;
  coverImage: string;
  isPublic: boolean;
}

const formOf = (post: SocialPost | null): Form => ({
  title: post?.title ?? '',
  description: post?.description ?? '',
  type: post?.type ?? 'SPORTS_DAY',
  customTypeLabel: post?.customTypeLabel ?? '',
  startDate: (post?.startDate ?? '').slice(0, 10),
  endDate: (post?.endDate ?? '').slice(0, 10),
  location: post?.location ?? '',
  coverImage: post?.coverImage ?? '',
  isPublic: post?.isPublic ?? false,
});

/** Writing a new post, or changing one; nothing is sent without a title, a description and a start date. */
export function PostForm({
  schoolId,
  post,
  onClose,
  onSaved,
}: {
  schoolId: string;
  post: SocialPost | null;
  onClose: () => void;
  onSaved: () => void;
}) {
  const online = useOnlineStatus();
  const change = useSocialChange();
  const [form, setForm] = useState(() => formOf(post));
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<Form>) => setForm((f) => ({ ...f, ...patch }));

  const save = async () => {
    if (!form.title.trim() || !form.description.trim() || !form.startDate) return;
    const common = {
      title: form.title.trim(),
      description: form.description.trim(),
      customTypeLabel: form.customTypeLabel.trim() || null,
      isPublic: form.isPublic,
      endDate: dayToTime(form.endDate),
      location: form.location.trim() || null,
      coverImage: form.coverImage || null,
    };
    setSaving(true);
    const ok = post
      ? await change(UPDATE_SOCIAL_POST, { input: { id: post.id, ...common } }, 'Post updated', 'Failed to update post')
      : await change(
          CREATE_SOCIAL_POST,
          { input: { school: schoolId, type: form.type, startDate: dayToTime(form.startDate)!, ...common } },
          'Post created',
          'Failed to create post',
        );
    setSaving(false);
    if (ok) onSaved();
  };

  const heading = post ? 'Edit Social Post' : 'New Social Post';
  return (
    <Overlay label={heading} onClose={onClose}>
      <h2 className={styles.title}>{heading}</h2>
      <div className={styles.form}>
        <KitField label="Title *">
          <KitInput
            placeholder="e.g. Inter-House Sports Day 2026"
            value={form.title}
            onChange={(e) => set({ title: e.target.value })}
          />
        </KitField>
        <KitField label="Description *">
          <KitTextArea rows={3} value={form.description} onChange={(e) => set({ description: e.target.value })} />
        </KitField>
        <KitField label="Type *">
          <KitSelect options={SOCIAL_POST_TYPES} value={form.type} onChange={(e) => set({ type: e.target.value })} />
        </KitField>
        {form.type === 'OTHER' && (
          <KitField label="Custom label">
            <KitInput
              placeholder="e.g. Founders' Day"
              value={form.customTypeLabel}
              onChange={(e) => set({ customTypeLabel: e.target.value })}
            />
          </KitField>
        )}
        <KitField label="Start Date *">
          <KitInput type="date" value={form.startDate} onChange={(e) => set({ startDate: e.target.value })} />
        </KitField>
        <KitField label="End Date">
          <KitInput type="date" value={form.endDate} onChange={(e) => set({ endDate: e.target.value })} />
        </KitField>
        <KitField label="Location">
          <KitInput
            placeholder="School field, hall, etc."
            value={form.location}
            onChange={(e) => set({ location: e.target.value })}
          />
        </KitField>
        <Upload
          heading="Cover photo"
          folder="social-posts"
          allowUrl
          isOnline={online}
          image={form.coverImage || null}
          addHandler={(link) => set({ coverImage: link })}
          cancelHandler={() => set({ coverImage: '' })}
        />
        <label className={styles.line}>
          <input type="checkbox" checked={form.isPublic} onChange={(e) => set({ isPublic: e.target.checked })} />
          <span>Public — visible to other schools&apos; parents/students/staff, not just your own</span>
        </label>
      </div>
      <div className={styles.actions}>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : post ? 'Save Changes' : 'Create Post'}
        </KitButton>
      </div>
    </Overlay>
  );
}
