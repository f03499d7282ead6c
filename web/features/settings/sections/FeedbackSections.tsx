/**
 * Feedback & Suggestions and Support & Help: the two forms that send a message to the Mirevald team,
 * the questions asked most often, and the school's own submissions with their status, each removable.
 * Both forms send through one hook; a support request is feedback in the "SUPPORT" category.
 */
import { mdiDeleteOutline, mdiSend } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import { apolloClient } from '@/core/sync/apolloClient';
import { errorText } from '@/core/data/errors';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { DELETE_FEEDBACK, SUBMIT_FEEDBACK } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import { sectionById } from '../settingsSections';
import { useSchoolAnswer } from './useSchoolAnswer';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

export const feedbackCategories = [
  { value: 'GENERAL', label: 'General feedback' },
  { value: 'FEATURE_REQUEST', label: 'Feature request' },
  { value: 'BUG', label: 'Bug report' },
] as const;

interface FeedbackEntry {
  id: string;
  category?: string;
  subject?: string;
  message?: string;
  status?: string;
}

/** Sends a feedback or support form; true when the server took it. */
function useSubmitFeedback() {
  const { school, isOnline, track } = useSettingsPage();
  const show = useNotify();
  const keepAnswer = useSchoolAnswer();
  const [busy, setBusy] = useState(false);
  const submit = async (form: { category?: string; subject: string; message: string }): Promise<boolean> => {
    if (!school.id) return false;
    const subject = form.subject.trim();
    const message = form.message.trim();
    if (!subject || !message) return (show('error', 'Enter a subject and message'), false);
    if (!isOnline) return (show('error', 'You are offline'), false);
    setBusy(true);
    try {
      const result = await track(() =>
        apolloClient.mutate({
          mutation: SUBMIT_FEEDBACK,
          variables: { input: { id: school.id, category: form.category || 'SUPPORT', subject, message } },
        }),
      );
      const answer = (result.data as { submitFeedback?: Obj } | null)?.submitFeedback;
      if (!answer?.id) return false;
      keepAnswer(answer);
      show('success', 'Submitted — thank you');
      return true;
    } catch (error) {
      show('error', errorText(error, 'Could not submit'));
      return false;
    } finally {
      setBusy(false);
    }
  };
  return { submit, busy, isOnline };
}

function FeedbackList({ entries }: { entries: FeedbackEntry[] }) {
  const { school } = useSettingsPage();
  const show = useNotify();
  const keepAnswer = useSchoolAnswer();
  // Not counted for the loading toast: removal is quiet on success.
  const remove = async (entry: FeedbackEntry) => {
    try {
      const result = await apolloClient.mutate({
        mutation: DELETE_FEEDBACK,
        variables: { id: school.id, feedbackId: entry.id },
      });
      const answer = (result.data as { deleteFeedback?: Obj } | null)?.deleteFeedback;
      if (answer?.id) keepAnswer(answer);
    } catch {
      show('error', 'Could not remove entry');
    }
  };
  return (
    <ul className={styles.plainList}>
      {entries.map((entry) => (
        <li key={entry.id} className={styles.feedbackRow}>
          <div>
            <strong>{entry.subject}</strong>
            <p className={styles.muted}>{entry.message}</p>
          </div>
          <span className={[styles.chip, entry.status === 'RESOLVED' ? styles.chipGreen : styles.chipAmber].join(' ')}>
            {titleCase(entry.status ?? '')}
          </span>
          <button type="button" className={styles.iconButton} title="Remove" onClick={() => void remove(entry)}>
            <Icon path={mdiDeleteOutline} size={0.75} />
          </button>
        </li>
      ))}
    </ul>
  );
}

const feedbackOf = (school: Obj): FeedbackEntry[] =>
  Array.isArray(school.feedback) ? (school.feedback as FeedbackEntry[]).filter((f) => f && f.id) : [];

export function FeedbackSection() {
  const { school } = useSettingsPage();
  const { submit, busy, isOnline } = useSubmitFeedback();
  const empty = { category: 'GENERAL', subject: '', message: '' };
  const [form, setForm] = useState(empty);
  const entries = feedbackOf(school).filter((f) => f.category !== 'SUPPORT');
  const entry = sectionById('feedback');
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <SettingRow label="Category" editing>
        <select
          className={styles.input}
          aria-label="Category"
          value={form.category}
          onChange={(e) => setForm({ ...form, category: e.target.value })}
        >
          {feedbackCategories.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>
      </SettingRow>
      <SettingRow label="Subject" editing>
        <input
          className={styles.input}
          aria-label="Feedback subject"
          placeholder="Short summary"
          value={form.subject}
          onChange={(e) => setForm({ ...form, subject: e.target.value })}
        />
      </SettingRow>
      <SettingRow label="Message" editing>
        <textarea
          className={styles.input}
          rows={4}
          aria-label="Feedback message"
          placeholder="Tell us what's on your mind"
          value={form.message}
          onChange={(e) => setForm({ ...form, message: e.target.value })}
        />
      </SettingRow>
      <Button disabled={busy || !isOnline} onClick={() => void submit(form).then((ok) => ok && setForm(empty))}>
        <Icon path={mdiSend} size={0.7} /> Submit
      </Button>
      {entries.length > 0 && (
        <>
          <hr className={styles.divider} />
          <h3 className={styles.subHeading}>Your submissions</h3>
          <FeedbackList entries={entries} />
        </>
      )}
    </SettingsSection>
  );
}

export const settingsFaq = [
  {
    q: 'Does Mirevald work without an internet connection?',
    a: 'Yes — every module (attendance, grades, assignments, timetables, etc.) reads and writes to a local, encrypted database first. Changes sync to the server automatically whenever a connection is available.',
  },
  {
    q: 'What happens to my data if I lose connectivity mid-edit?',
    a: "Nothing is lost. Writes are saved locally and queued in a sync log; they push to the server as soon as you're back online.",
  },
  {
    q: "Who can see my school's Integration & API key?",
    a: "Only signed-in administrators of this school. Treat it like a password — anyone with the key can access your school's data through the API.",
  },
  {
    q: 'How do I report a bug or suggest a feature?',
    a: 'Use the Feedback & Suggestions section — submissions are reviewed by the Mirevald team.',
  },
];

export function SupportSection() {
  const { school } = useSettingsPage();
  const navigate = useNavigate();
  const { submit, busy, isOnline } = useSubmitFeedback();
  const [form, setForm] = useState({ subject: '', message: '' });
  const requests = feedbackOf(school).filter((f) => f.category === 'SUPPORT');
  const entry = sectionById('support');
  return (
    <SettingsSection title={entry.label} icon={entry.icon} action="More" onAction={() => navigate(adminLinks.help())}>
      <h3 className={styles.subHeading}>Frequently Asked Questions</h3>
      {settingsFaq.map((f) => (
        <div key={f.q} className={styles.faq}>
          <strong>{f.q}</strong>
          <small className={styles.muted}>{f.a}</small>
        </div>
      ))}
      <hr className={styles.divider} />
      <h3 className={styles.subHeading}>Contact Support</h3>
      <SettingRow label="Subject" editing>
        <input
          className={styles.input}
          aria-label="Support subject"
          placeholder="What do you need help with?"
          value={form.subject}
          onChange={(e) => setForm({ ...form, subject: e.target.value })}
        />
      </SettingRow>
      <SettingRow label="Message" editing>
        <textarea
          className={styles.input}
          rows={4}
          aria-label="Support message"
          placeholder="Describe the issue you're facing"
          value={form.message}
          onChange={(e) => setForm({ ...form, message: e.target.value })}
        />
      </SettingRow>
      <Button
        disabled={busy || !isOnline}
        onClick={() =>
          void submit({ ...form, category: 'SUPPORT' }).then((ok) => ok && setForm({ subject: '', message: '' }))
        }
      >
        <Icon path={mdiSend} size={0.7} /> Send to support
      </Button>
      {requests.length > 0 && (
        <>
          <hr className={styles.divider} />
          <h3 className={styles.subHeading}>Your support requests</h3>
          <FeedbackList entries={requests} />
        </>
      )}
    </SettingsSection>
  );
}
