/** Integration & API, Feedback & Suggestions, Support & Help, and Sync & Data. */
import {
  mdiAlertCircleOutline,
  mdiCheckCircleOutline,
  mdiContentCopy,
  mdiDeleteOutline,
  mdiRefresh,
  mdiSend,
  mdiSync,
  mdiWifi,
  mdiWifiOff,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { setSchool } from '@/core/app/store/schoolSlice';
import { apolloClient } from '@/core/sync/apolloClient';
import { API_ACCESS_UPDATE, DELETE_FEEDBACK, REGENERATE_API_KEY, SUBMIT_FEEDBACK } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { apiAccessForm } from '../settingsForms';
import { SettingRow, SettingsSection, ToggleRow } from '../SettingsWidgets';
import { sectionById } from '../settingsSections';
import { useRecordForm } from '../useRecordForm';
import { SavingSection } from './PolicySections';
import styles from '../Settings.module.css';
import { errorText } from '@/core/data/errors';
import { adminLinks } from '@/core/app/routes/roleLinks';

type Obj = Record<string, unknown>;

/** Merges a server answer for the school into the store and keeps it as a clean local copy. */
function useSchoolAnswer() {
  const dispatch = useAppDispatch();
  const current = useAppSelector((s) => s.school.school);
  return (answer: Obj) => {
    dispatch(setSchool({ ...current, ...answer }));
    void DB.put('schools', answer, false).catch(() => undefined);
  };
}

export function IntegrationSection() {
  const { school, isOnline, track } = useSettingsPage();
  const show = useNotify();
  const keepAnswer = useSchoolAnswer();
  const [form, setForm] = useRecordForm(school, apiAccessForm);
  // The full key lives only here, until the page is left.
  const [revealed, setRevealed] = useState('');
  const [origin, setOrigin] = useState('');
  const [regenerating, setRegenerating] = useState(false);
  const hint = (school.apiAccess as Obj | undefined)?.apiKeyHint as string | undefined;

  const regenerate = async () => {
    if (!school.id) return;
    if (!isOnline) return show('error', 'You must be online to regenerate the key');
    setRegenerating(true);
    try {
      const result = await track(() =>
        apolloClient.mutate({ mutation: REGENERATE_API_KEY, variables: { id: school.id } }),
      );
      const answer = (result.data as { regenerateApiKey?: Obj } | null)?.regenerateApiKey;
      if (!answer?.id) return;
      const access = (answer.apiAccess ?? {}) as Obj;
      keepAnswer({ ...answer, apiAccess: { ...access, apiKey: null } });
      setRevealed(typeof access.apiKey === 'string' ? access.apiKey : '');
      show('success', "New API key created. Copy it now — it won't be shown again.");
    } catch (error) {
      show('error', errorText(error, 'Could not regenerate the API key'));
    } finally {
      setRegenerating(false);
    }
  };

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(revealed);
      show('success', 'API key copied');
    } catch {
      show('error', "Couldn't copy. Select the key and copy it by hand.");
    }
  };

  return (
    <SavingSection
      id="integration"
      request={() => ({
        mutation: API_ACCESS_UPDATE,
        input: { apiAccess: form },
        rootField: 'apiAccessUpdate',
        localRecord: null,
        successMessage: 'Integration settings saved',
      })}
    >
      <Info text="If your school already has its own website, it can use an API key to show the content you publish under School Website — pages, facilities, events, news and policies. The key only reads what you have made public. See Help → School Website for how to connect it." />
      <ToggleRow label="Enable API access" checked={form.enabled} onChange={(v) => setForm({ ...form, enabled: v })} />
      <h3 className={styles.subHeading}>API Key</h3>
      <SettingRow
        label="Key"
        value={
          revealed ? (
            <code data-testid="api-key">{revealed}</code>
          ) : hint ? (
            <code>{hint}</code>
          ) : (
            <em className={styles.notSet}>No key generated yet</em>
          )
        }
      />
      {revealed ? (
        <Info text="Copy this key now and give it to whoever manages your website. It won't be shown again — if it's lost, regenerate it." />
      ) : hint ? (
        <Info text="Only the end of the key is shown. If you've lost the key, regenerate it — the old one stops working straight away." />
      ) : null}
      <div className={styles.buttons}>
        {revealed && (
          <Button onClick={() => void copy()}>
            <Icon path={mdiContentCopy} size={0.7} /> Copy key
          </Button>
        )}
        <Button className={styles.secondary} onClick={() => void regenerate()} disabled={regenerating || !isOnline}>
          Regenerate key
        </Button>
      </div>
      <h3 className={styles.subHeading}>Webhook</h3>
      <SettingRow label="Webhook URL" editing>
        <input
          className={styles.input}
          aria-label="Webhook URL"
          placeholder="https://yourschool.example/webhook"
          value={form.webhookUrl}
          onChange={(e) => setForm({ ...form, webhookUrl: e.target.value })}
        />
      </SettingRow>
      <h3 className={styles.subHeading}>Allowed Origins</h3>
      <Info text="For example https://www.yourschool.example. Needed only if your website calls QEN from visitors' browsers; calls from your website's server don't need one." />
      <ul className={styles.plainList}>
        {form.allowedOrigins.map((o, i) => (
          <li key={`${o}-${i}`} className={styles.listRow}>
            <code>{o}</code>
            <button
              type="button"
              className={styles.iconButton}
              title="Remove"
              onClick={() => setForm({ ...form, allowedOrigins: form.allowedOrigins.filter((x) => x !== o) })}
            >
              <Icon path={mdiDeleteOutline} size={0.75} />
            </button>
          </li>
        ))}
      </ul>
      <div className={styles.buttons}>
        <input
          className={styles.input}
          aria-label="New origin"
          placeholder="https://www.yourschool.example"
          value={origin}
          onChange={(e) => setOrigin(e.target.value)}
        />
        <Button
          onClick={() => {
            const o = origin.trim();
            if (!o) return;
            setForm({ ...form, allowedOrigins: [...form.allowedOrigins, o] });
            setOrigin('');
          }}
        >
          Add
        </Button>
      </div>
    </SavingSection>
  );
}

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

export interface SyncEngineLike {
  syncAll(): Promise<{ succeeded: string[]; failed: string[]; stopped?: true }>;
}

/** The manual full sync and the clean-up of sent log entries; shared with the teacher's page. */
export function SyncControls({ engine, isOnline }: { engine: SyncEngineLike | null; isOnline: boolean }) {
  const show = useNotify();
  const [syncing, setSyncing] = useState(false);
  const [rows, setRows] = useState<Array<{ store: string; ok: boolean }>>([]);

  const syncNow = async () => {
    if (!isOnline) return show('error', 'You are offline');
    setSyncing(true);
    setRows([]);
    try {
      if (!engine) throw new Error('Sync failed');
      const result = await engine.syncAll();
      // Signed out meanwhile: nothing failed, and the page is on its way out.
      if (result.stopped) return;
      setRows([
        ...result.succeeded.map((store) => ({ store, ok: true })),
        ...result.failed.map((store) => ({ store, ok: false })),
      ]);
      if (result.failed.length === 0) show('success', `Sync complete — ${result.succeeded.length} stores updated`);
      else show('error', `${result.failed.length} store(s) failed to sync`);
    } catch (error) {
      show('error', errorText(error, 'Sync failed'));
    } finally {
      setSyncing(false);
    }
  };

  const purge = async () => {
    try {
      const { purged } = await DB.purgeSyncLog();
      show('success', `Cleared ${purged} synced log entries`);
    } catch {
      show('error', 'Failed to purge sync log');
    }
  };

  return (
    <div className={styles.group}>
      <div className={styles.statusRow}>
        <Icon path={isOnline ? mdiWifi : mdiWifiOff} size={0.9} />
        <div>
          <strong>{isOnline ? 'Connected' : 'Offline'}</strong>
          <p className={styles.muted}>
            {isOnline
              ? 'Data will sync automatically in the background'
              : 'Changes are saved locally and will sync when you reconnect'}
          </p>
        </div>
      </div>
      <div className={styles.buttons}>
        <Button onClick={() => void syncNow()} disabled={syncing || !isOnline}>
          <Icon path={syncing ? mdiRefresh : mdiSync} size={0.7} spin={syncing} /> {syncing ? 'Syncing…' : 'Sync now'}
        </Button>
        <Button className={styles.secondary} onClick={() => void purge()}>
          <Icon path={mdiDeleteOutline} size={0.7} /> Purge sync log
        </Button>
      </div>
      {rows.length > 0 && (
        <div>
          <small className={styles.muted}>Last sync result</small>
          <ul className={styles.plainList} aria-label="Last sync result">
            {rows.map((r) => (
              <li key={`${r.store}-${r.ok}`} className={styles.listRow}>
                <Icon path={r.ok ? mdiCheckCircleOutline : mdiAlertCircleOutline} size={0.7} />
                <span>{r.store}</span>
                <span>{r.ok ? 'OK' : 'Failed'}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}

export function SyncSection({ engine }: { engine: SyncEngineLike | null }) {
  const { isOnline } = useSettingsPage();
  const entry = sectionById('sync');
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <SyncControls engine={engine} isOnline={isOnline} />
    </SettingsSection>
  );
}
