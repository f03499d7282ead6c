/** The help centre's one design, filled by each role's page. */
import {
  mdiEmailOutline,
  mdiHelpCircleOutline,
  mdiLifebuoy,
  mdiLightbulbOutline,
  mdiMagnify,
  mdiSend,
  mdiShieldCheckOutline,
  mdiWifiOff,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '@/core/ui/kit/Button';
import { useNotify } from '@/core/ui/kit/useNotify';
import { apolloClient } from '@/core/sync/apolloClient';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { SUBMIT_FEEDBACK_ID_ONLY } from '@/features/settings';
import { filterHelp, topicCounts } from './filterHelp';
import { HelpItem } from './HelpItem';
import type { HelpEntry, HelpLink, HelpTopic } from './helpTypes';
import styles from './Help.module.css';
import { errorText } from '@/core/data/errors';

export const SENT_FLAG_MS = 4_000;

export interface HelpPageProps {
  topics: readonly HelpTopic[];
  entries: readonly HelpEntry[];
  links: readonly HelpLink[];
  /** Text after "…reach out directly", before the full stop (" — School" or ", Ada"), or empty. */
  greeting: string;
  searchPlaceholder: string;
  tip: string;
  contactIntro: string;
  contactHint: string;
  schoolId: string | undefined;
}

function ContactCard({
  schoolId,
  intro,
  hint,
  isOnline,
}: {
  schoolId: string | undefined;
  intro: string;
  hint: string;
  isOnline: boolean;
}) {
  const show = useNotify();
  const [form, setForm] = useState({ subject: '', message: '' });
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);

  const send = async () => {
    const subject = form.subject.trim();
    const message = form.message.trim();
    if (!subject || !message) return show('error', 'Please fill in both a subject and a message');
    if (!schoolId) return;
    if (!isOnline) return show('error', 'You are offline');
    setSending(true);
    try {
      await apolloClient.mutate({
        mutation: SUBMIT_FEEDBACK_ID_ONLY,
        variables: { input: { id: schoolId, category: 'SUPPORT', subject, message } },
      });
      setForm({ subject: '', message: '' });
      setSent(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setSent(false), SENT_FLAG_MS);
      show('success', 'Your message has been sent to the Mirevald team.');
    } catch (error) {
      show('error', errorText(error, 'Could not send your message'));
    } finally {
      setSending(false);
    }
  };

  return (
    <section className={styles.contact}>
      <div className={styles.contactHead}>
        <Icon path={mdiEmailOutline} size={1} />
        <div>
          <h2>Still need help?</h2>
          <p className={styles.muted}>{intro}</p>
        </div>
      </div>
      <label className={styles.field}>
        Subject
        <input
          className={styles.input}
          placeholder="Brief summary of your issue"
          value={form.subject}
          onChange={(e) => setForm({ ...form, subject: e.target.value })}
        />
      </label>
      <label className={styles.field}>
        Message
        <textarea
          className={styles.input}
          rows={4}
          placeholder="Describe what happened, what you expected, and any steps to reproduce…"
          value={form.message}
          onChange={(e) => setForm({ ...form, message: e.target.value })}
        />
      </label>
      <div className={styles.contactActions}>
        <Button onClick={() => void send()} disabled={sending || !isOnline}>
          <Icon path={mdiSend} size={0.7} /> {sending ? 'Sending…' : sent ? 'Sent' : 'Send message'}
        </Button>
        <small className={styles.muted}>
          <Icon path={mdiShieldCheckOutline} size={0.6} /> {hint}
        </small>
      </div>
    </section>
  );
}

export function HelpPage(props: HelpPageProps) {
  const isOnline = useOnlineStatus();
  const navigate = useNavigate();
  const [query, setQuery] = useState('');
  const [topic, setTopic] = useState('all');
  const [openId, setOpenId] = useState<number | null>(null);
  const groups = useMemo(() => filterHelp(props.entries, topic, query), [props.entries, topic, query]);
  const counts = topicCounts(props.entries);
  const topicOf = (id: string) => props.topics.find((t) => t.id === id);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <Icon path={mdiLifebuoy} size={1.4} className={styles.headerIcon} />
        <div>
          <h1>Help &amp; Support</h1>
          <p className={styles.muted}>Find answers, browse common questions, or reach out directly{props.greeting}.</p>
        </div>
        {!isOnline && (
          <span className={styles.offlinePill}>
            <Icon path={mdiWifiOff} size={0.6} /> Offline — search still works
          </span>
        )}
      </header>

      <div className={styles.search}>
        <Icon path={mdiMagnify} size={0.9} />
        <input
          className={styles.searchInput}
          aria-label="Search help"
          placeholder={props.searchPlaceholder}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        {query && (
          <button type="button" className={styles.clear} aria-label="Clear search" onClick={() => setQuery('')}>
            ✕
          </button>
        )}
      </div>

      <nav className={styles.links} aria-label="Quick links">
        {props.links.map((link) => (
          <button key={link.label} type="button" className={styles.link} onClick={() => navigate(link.to)}>
            <Icon path={link.icon} size={0.9} />
            <span>{link.label}</span>
          </button>
        ))}
      </nav>

      <div className={styles.body}>
        <div className={styles.side}>
          <nav className={styles.topics} aria-label="Topics">
            {props.topics.map((t) => (
              <button
                key={t.id}
                type="button"
                className={[styles.topic, topic === t.id ? styles.topicActive : ''].join(' ')}
                aria-current={topic === t.id ? 'true' : undefined}
                onClick={() => setTopic(t.id)}
              >
                <Icon path={t.icon} size={0.8} />
                <span>{t.label}</span>
                <span className={styles.badge}>{counts[t.id] ?? 0}</span>
              </button>
            ))}
          </nav>
          <div className={styles.tip}>
            <Icon path={mdiLightbulbOutline} size={0.8} />
            <p>{props.tip}</p>
          </div>
        </div>

        <div className={styles.main}>
          <div className={styles.results} role="region" aria-label="Help results">
            {groups.length === 0 ? (
              <div className={styles.empty}>
                <Icon path={mdiHelpCircleOutline} size={1.4} />
                <p>No results for "{query}"</p>
                <p className={styles.muted}>Try a different search term or browse by category.</p>
              </div>
            ) : (
              groups.map((group) => {
                const t = topicOf(group.category);
                return (
                  <section key={group.category} className={styles.group}>
                    {topic === 'all' && (
                      <h2 className={styles.groupHeading}>
                        <Icon path={t?.icon ?? mdiHelpCircleOutline} size={0.8} /> {t?.label ?? group.category}
                      </h2>
                    )}
                    {group.entries.map((entry) => (
                      <HelpItem
                        key={entry.id}
                        item={entry}
                        query={query}
                        isOpen={openId === entry.id}
                        onToggle={() => setOpenId(openId === entry.id ? null : entry.id)}
                      />
                    ))}
                  </section>
                );
              })
            )}
          </div>
          <ContactCard
            schoolId={props.schoolId}
            intro={props.contactIntro}
            hint={props.contactHint}
            isOnline={isOnline}
          />
        </div>
      </div>
    </div>
  );
}
