import { KitDialog, kitStyles } from '@/core/ui/compact/kit';
import { useMemo, useState, type FormEvent } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import type { Announcement, SchoolEvent } from '../types';
import {
  announcementExtras,
  filledFromEvent,
  shortEventDay,
  todayKey,
  type AnnouncementExtras,
  type ConfirmationFields,
} from '../utils/announcementText';
import styles from './Events.module.css';

export const PRIORITIES: ReadonlyArray<readonly [string, string]> = [
  ['LOW', 'Low'],
  ['MEDIUM', 'Medium'],
  ['HIGH', 'High'],
  ['URGENT', 'Urgent'],
];

export interface AnnouncementFields {
  title: string;
  message: string;
  priority: string;
  expiresAt: string | null;
  isActive: boolean;
}

export interface AnnouncementFormProps {
  /** The announcement being edited, or null for a new one. */
  announcement: Announcement | null;
  onSave: (fields: AnnouncementFields, extras: AnnouncementExtras | null) => Promise<unknown>;
  onCancel: () => void;
  /** Whether parent reach is offered, so the confirmation can be asked. */
  ackAvailable?: boolean;
  /** The announcement's parent reach row, when it has one. */
  ackInitial?: { requiresAcknowledgement: boolean } | null;
}

const UPCOMING_LIMIT = 50;

function fieldsOf(announcement: Announcement | null): AnnouncementFields {
  return {
    title: announcement?.title ?? '',
    message: announcement?.message ?? '',
    priority: (announcement?.priority || 'MEDIUM').toUpperCase(),
    expiresAt: announcement?.expiresAt ? announcement.expiresAt.split('T')[0] : '',
    isActive: announcement ? announcement.isActive == null || Boolean(announcement.isActive) : true,
  };
}

/** The upcoming events a new announcement may be about: from today (UTC), soonest first. */
function useUpcomingEvents(enabled: boolean): SchoolEvent[] {
  const filters = useMemo(() => ({ startDate: { gte: todayKey() } }), []);
  const { items } = useLoadFromDB<SchoolEvent>({
    store: 'events',
    filters,
    orderBy: 'start_date ASC',
    pageSize: UPCOMING_LIMIT,
    enabled,
  });
  return useMemo(() => items.filter((e) => !e._deleted), [items]);
}

/** The form that writes or changes an announcement, in a modal over the list. */
export function AnnouncementForm({
  announcement,
  onSave,
  onCancel,
  ackAvailable = false,
  ackInitial = null,
}: AnnouncementFormProps) {
  const editing = announcement !== null;
  const [fields, setFields] = useState(() => fieldsOf(announcement));
  const [confirmation, setConfirmation] = useState<ConfirmationFields>(() => ({
    asked: Boolean(ackInitial?.requiresAcknowledgement),
    confirmBy: '',
    reminders: '2, 5',
    touched: false,
  }));
  const [eventId, setEventId] = useState('');
  const [saving, setSaving] = useState(false);
  const events = useUpcomingEvents(!editing);

  const set = <K extends keyof AnnouncementFields>(key: K, value: AnnouncementFields[K]) =>
    setFields((current) => ({ ...current, [key]: value }));
  const confirm = (change: Partial<ConfirmationFields>) =>
    setConfirmation((current) => ({ ...current, ...change, touched: true }));

  const chooseEvent = (id: string) => {
    setEventId(id);
    const event = events.find((e) => e.id === id);
    if (!event) return;
    const filled = filledFromEvent(event);
    setFields((current) => ({ ...current, ...filled }));
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!fields.message.trim() || saving) return;
    setSaving(true);
    try {
      await onSave(
        { ...fields, expiresAt: fields.expiresAt || null },
        announcementExtras({ editing, ackAvailable, confirmation, eventId: eventId || null }),
      );
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitDialog
      className={styles.modal}
      backdropClassName={styles.backdrop}
      label={editing ? 'Edit Announcement' : 'New Announcement'}
      onClose={() => !saving && onCancel()}
    >
      <form className={kitStyles.dialogForm} onSubmit={(e) => void submit(e)}>
        <div className={styles.modalHead}>
          <h2>{editing ? 'Edit Announcement' : 'New Announcement'}</h2>
        </div>
        {!editing && events.length > 0 && (
          <label className={styles.field}>
            <span className={styles.fieldLabel}>Announce an event (optional)</span>
            <select value={eventId} onChange={(e) => chooseEvent(e.target.value)}>
              <option value="">Not about an event</option>
              {events.map((e) => (
                <option key={e.id} value={e.id}>
                  {`${e.title} · ${shortEventDay(e.startDate)}`}
                </option>
              ))}
            </select>
            <span className={styles.muted}>
              Filled in from the event; change anything you like. It stays up until the event is over unless you set an
              end date.
            </span>
          </label>
        )}
        <label className={styles.field}>
          <span className={styles.fieldLabel}>Title (Optional)</span>
          <input
            value={fields.title}
            maxLength={200}
            placeholder="E.g., Mid-term Break Notice"
            onChange={(e) => set('title', e.target.value)}
          />
        </label>
        <label className={styles.field}>
          <span className={styles.fieldLabel}>
            Message <span aria-hidden="true">*</span>
          </span>
          <textarea
            rows={6}
            required
            value={fields.message}
            placeholder="Enter announcement content here..."
            onChange={(e) => set('message', e.target.value)}
          />
        </label>
        <div className={styles.formGrid}>
          <label className={styles.field}>
            <span className={styles.fieldLabel}>Priority</span>
            <select value={fields.priority} onChange={(e) => set('priority', e.target.value)}>
              {PRIORITIES.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
          <label className={styles.field}>
            <span className={styles.fieldLabel}>Expires On</span>
            <input type="date" value={fields.expiresAt ?? ''} onChange={(e) => set('expiresAt', e.target.value)} />
          </label>
        </div>
        <label className={styles.switchRow}>
          <input type="checkbox" checked={fields.isActive} onChange={(e) => set('isActive', e.target.checked)} />
          Active (visible to students and staff)
        </label>
        {ackAvailable && (
          <>
            <label className={styles.switchRow}>
              <input
                type="checkbox"
                checked={confirmation.asked}
                onChange={(e) => confirm({ asked: e.target.checked })}
              />
              Ask parents to confirm they have read it
            </label>
            {confirmation.asked && (
              <div className={styles.formGrid}>
                <label className={styles.field}>
                  <span className={styles.fieldLabel}>Confirm by (optional)</span>
                  <input
                    type="date"
                    value={confirmation.confirmBy}
                    onChange={(e) => confirm({ confirmBy: e.target.value })}
                  />
                </label>
                <label className={styles.field}>
                  <span className={styles.fieldLabel}>Remind after (days)</span>
                  <input
                    value={confirmation.reminders}
                    placeholder="2, 5"
                    onChange={(e) => confirm({ reminders: e.target.value })}
                  />
                </label>
              </div>
            )}
          </>
        )}
        <div className={styles.modalFoot}>
          <button type="button" className={styles.ghost} onClick={onCancel} disabled={saving}>
            Cancel
          </button>
          <button type="submit" className={styles.primary} disabled={saving}>
            {saving ? 'Saving...' : editing ? 'Update Announcement' : 'Publish Announcement'}
          </button>
        </div>
      </form>
    </KitDialog>
  );
}
