import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useReducer, useState } from 'react';
import { SERVER_URL } from '@/core/sync/serverSettings';
import { KitBadge, KitButton, KitInput, KitTable, kitStyles, type KitColumn } from '@/core/ui/compact/kit';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  CONNECT_WHATSAPP_SENDER,
  DISCONNECT_WHATSAPP_SENDER,
  RECORD_WHATSAPP_CONSENT_FOR_CLASS,
  SEND_WHATSAPP_TEST,
  SYNC_WHATSAPP_TEMPLATES,
  UPDATE_MESSAGING_SETTINGS,
  WHATSAPP_MESSAGES,
  WHATSAPP_OVERVIEW,
  type ConnectWhatsAppSenderInput,
} from '../api/messaging';
import { CHANNELS, statusLabel, statusTone, webhookUrl } from '../utils/labels';
import { canSave, initialSettingsState, numberNeeded, ownNumberUsable, settingsReducer } from '../utils/settingsState';
import type {
  MessageTemplate,
  SenderMode,
  WhatsAppConfiguration,
  WhatsAppMessage,
  WhatsAppUsage,
} from '../utils/types';
import { ConnectForm } from './ConnectForm';
import { MessageLog } from './MessageLog';
import styles from './Messaging.module.css';

type TemplateRow = MessageTemplate & Record<string, unknown>;
const TEMPLATE_COLUMNS: ReadonlyArray<KitColumn<TemplateRow>> = [
  { head: 'Message', cell: (t) => t.label },
  { head: 'Wording', cell: (t) => t.text },
  { head: 'Problem', cell: (t) => t.error ?? '' },
  { head: 'Status', cell: (t) => <KitBadge tone={statusTone(t.status)}>{statusLabel(t.status)}</KitBadge> },
];

type Running = 'save' | 'connect' | 'disconnect' | 'sync' | 'test' | 'consent' | null;

/**
 * The administrator's control of how parents are alerted outside the app. All of it is the
 * server's state: nothing is kept on this computer, and the edits are gone once the panel is left.
 */
export function MessagingSettings() {
  const client = useApolloClient();
  const notify = useNotify();
  const [state, dispatch] = useReducer(settingsReducer, initialSettingsState);
  const [usage, setUsage] = useState<WhatsAppUsage | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [messages, setMessages] = useState<WhatsAppMessage[]>([]);
  const [failedOnly, setFailedOnly] = useState(false);
  const [formOpen, setFormOpen] = useState(false);
  const [running, setRunning] = useState<Running>(null);
  const [testPhone, setTestPhone] = useState('');

  const loadOverview = useCallback(async () => {
    try {
      const answer = await client.query({ query: WHATSAPP_OVERVIEW, fetchPolicy: 'network-only', errorPolicy: 'all' });
      if (failureMessage(answer) || !answer.data?.whatsAppConfiguration) throw new Error('no overview');
      dispatch({ type: 'received', config: answer.data.whatsAppConfiguration });
      setUsage(answer.data.whatsAppUsage);
    } catch {
      setLoadFailed(true);
    }
  }, [client]);

  const loadMessages = useCallback(
    async (onlyFailed: boolean) => {
      try {
        const answer = await client.query({
          query: WHATSAPP_MESSAGES,
          variables: { status: onlyFailed ? 'FAILED' : null, limit: 20 },
          fetchPolicy: 'network-only',
          errorPolicy: 'all',
        });
        if (answer.data?.whatsAppMessages) setMessages(answer.data.whatsAppMessages.items);
      } catch {
        // The log is a convenience; the overview's own failure line says the server is out of reach.
      }
    },
    [client],
  );

  useEffect(() => {
    void loadOverview();
    void loadMessages(false);
  }, [loadOverview, loadMessages]);

  /** Runs one action: on success its answer is applied and the overview and log are asked again. */
  const act = async <T,>(
    kind: Running,
    mutation: () => Promise<{ data?: T | null; errors?: ReadonlyArray<{ message: string }> }>,
    onDone: (data: T) => void,
    fallback = 'Something went wrong.',
  ): Promise<boolean> => {
    const busy = kind === 'save' || kind === 'connect' || kind === 'disconnect';
    setRunning(kind);
    if (busy) dispatch({ type: 'busy', busy: true });
    try {
      const answer = await mutation();
      const problem = failureMessage(answer);
      if (problem || !answer.data) {
        notify('error', problem || fallback);
        return false;
      }
      onDone(answer.data);
      void loadOverview();
      void loadMessages(failedOnly);
      return true;
    } catch (failure) {
      notify('error', failureMessage({ error: failure }) || fallback);
      return false;
    } finally {
      setRunning(null);
      if (busy) dispatch({ type: 'busy', busy: false });
    }
  };

  const apply = (config: WhatsAppConfiguration) => dispatch({ type: 'applied', config });
  const options = { errorPolicy: 'all' as const, fetchPolicy: 'no-cache' as const };

  const { config, edited, busy } = state;
  if (!config || !edited) {
    return (
      <section className={styles.panel}>
        <h3>Messaging</h3>
        {loadFailed ? (
          <p className={kitStyles.error} role="alert">
            Couldn&apos;t load these settings. Check your connection.
          </p>
        ) : (
          <p>Loading…</p>
        )}
      </section>
    );
  }

  const save = () =>
    act(
      'save',
      () => client.mutate({ mutation: UPDATE_MESSAGING_SETTINGS, variables: { input: edited }, ...options }),
      (data) => {
        apply(data.updateMessagingSettings);
        notify('success', 'Messaging settings saved.');
      },
    );

  const connect = (input: ConnectWhatsAppSenderInput) =>
    act(
      'connect',
      () => client.mutate({ mutation: CONNECT_WHATSAPP_SENDER, variables: { input }, ...options }),
      (data) => {
        apply(data.connectWhatsAppSender);
        setFormOpen(false);
        notify('success', "Your school's WhatsApp number is connected.");
      },
    );

  const disconnect = async () => {
    const sure = await confirmDialog(
      "Disconnect your school's WhatsApp number? Its access token is deleted, and attendance alerts go back to SMS if they were on this number.",
      { confirmLabel: 'Disconnect' },
    );
    if (!sure) return;
    await act(
      'disconnect',
      () => client.mutate({ mutation: DISCONNECT_WHATSAPP_SENDER, ...options }),
      (data) => {
        apply(data.disconnectWhatsAppSender);
        notify('success', 'WhatsApp number disconnected.');
      },
    );
  };

  const syncTemplates = () =>
    act(
      'sync',
      () => client.mutate({ mutation: SYNC_WHATSAPP_TEMPLATES, ...options }),
      (data) => {
        apply(data.syncWhatsAppTemplates);
        notify('success', 'Checked with Meta.');
      },
    );

  const recordForEveryone = async (consented: boolean) => {
    const sure = await confirmDialog(
      consented
        ? 'Record that every parent and guardian number on your records has agreed to WhatsApp messages? Only do this if your enrolment form or another signed form asks for it. Parents who chose for themselves are left as they are.'
        : 'Record that no parent or guardian agreed to WhatsApp messages? Parents who chose for themselves in the parent app are left as they are.',
      { confirmLabel: consented ? 'Record consent' : 'Remove consent' },
    );
    if (!sure) return;
    await act(
      'consent',
      () =>
        client.mutate({
          mutation: RECORD_WHATSAPP_CONSENT_FOR_CLASS,
          variables: { classSectionId: null, consented },
          ...options,
        }),
      (data) => notify('success', `${data.recordWhatsAppConsentForClass} number(s) recorded.`),
    );
  };

  const sendTest = () =>
    act(
      'test',
      () => client.mutate({ mutation: SEND_WHATSAPP_TEST, variables: { phone: testPhone.trim() }, ...options }),
      (data) => notify(data.sendWhatsAppTest.ok ? 'success' : 'error', data.sendWhatsAppTest.message),
    );

  const chooseSender = (senderMode: SenderMode) => dispatch({ type: 'chooseSender', senderMode });
  const noSender = edited.senderMode === 'NONE';
  const own = config.ownNumber;
  const notApproved = config.templates.filter((t) => t.status !== 'APPROVED').length;

  return (
    <section className={styles.panel}>
      <h3>Messaging</h3>
      <p className={kitStyles.hint}>
        How parents are alerted outside the app. WhatsApp only goes to parents who agreed to it. Needs an internet
        connection.
      </p>

      <fieldset className={styles.group}>
        <legend>WhatsApp number</legend>
        <label className={styles.choice}>
          <input
            type="radio"
            name="sender"
            checked={edited.senderMode === 'NONE'}
            disabled={busy}
            onChange={() => chooseSender('NONE')}
          />
          None
        </label>
        <span className={kitStyles.hint}>WhatsApp is not used.</span>
        <label className={styles.choice}>
          <input
            type="radio"
            name="sender"
            checked={edited.senderMode === 'MIREVALD_MANAGED'}
            disabled={busy || !config.managedAvailable}
            onChange={() => chooseSender('MIREVALD_MANAGED')}
          />
          QEN&apos;s number
        </label>
        <span className={kitStyles.hint}>
          {config.managedAvailable
            ? "Messages come from QEN's shared number with your school's name in them, within a monthly allowance."
            : 'Not available yet.'}
        </span>
        <label className={styles.choice}>
          <input
            type="radio"
            name="sender"
            checked={edited.senderMode === 'SCHOOL_OWNED'}
            disabled={busy || !ownNumberUsable(config)}
            onChange={() => chooseSender('SCHOOL_OWNED')}
          />
          Your school&apos;s own number
        </label>
        <span className={kitStyles.hint}>
          Parents see your school&apos;s name and number. No monthly limit; Meta bills your school directly.{' '}
          {!ownNumberUsable(config) && 'Connect it below first.'}
        </span>
      </fieldset>

      <div className={styles.box}>
        {own ? (
          <>
            <div className={styles.row}>
              <span>
                {own.displayPhoneNumber || own.phoneNumberId}
                {own.verifiedBusinessName ? ` · ${own.verifiedBusinessName}` : ''}
              </span>
              <KitBadge tone={statusTone(own.status)}>{statusLabel(own.status)}</KitBadge>
              <KitButton kind="ghost" disabled={busy} onClick={() => setFormOpen((open) => !open)}>
                {formOpen ? 'Cancel' : 'Replace details'}
              </KitButton>
              <KitButton kind="danger" disabled={busy} onClick={() => void disconnect()}>
                Disconnect
              </KitButton>
            </div>
            {own.lastError && <p className={kitStyles.error}>{own.lastError}</p>}
            <p className={kitStyles.hint}>
              To see when messages are delivered and read, and to honour STOP replies, add this webhook in your Meta app
              (WhatsApp → Configuration) and subscribe to &quot;messages&quot;:
            </p>
            <p className={styles.code}>Callback URL: {webhookUrl(SERVER_URL)}</p>
            <p className={styles.code}>Verify token: {own.webhookVerifyToken}</p>
            {!own.hasAppSecret && (
              <p className={kitStyles.hint} role="note">
                No app secret saved, so delivery updates from Meta can&apos;t be checked and messages will stay at
                &quot;Sent&quot;. Use &quot;Replace details&quot; to add it.
              </p>
            )}
          </>
        ) : (
          <div className={styles.row}>
            <span>No number of your own is connected.</span>
            <KitButton kind="ghost" disabled={busy} onClick={() => setFormOpen((open) => !open)}>
              {formOpen ? 'Cancel' : "Connect your school's number"}
            </KitButton>
          </div>
        )}
        {formOpen && <ConnectForm connecting={running === 'connect'} onConnect={connect} />}
      </div>

      <fieldset className={styles.group}>
        <legend>Attendance alerts to parents go by</legend>
        {CHANNELS.map((channel) => (
          <div key={channel.value}>
            <label className={styles.choice}>
              <input
                type="radio"
                name="channel"
                checked={edited.channel === channel.value}
                disabled={busy || (channel.value !== 'SMS' && noSender)}
                onChange={() => dispatch({ type: 'edit', changes: { channel: channel.value } })}
              />
              {channel.label}
            </label>
            <span className={kitStyles.hint}>{channel.description}</span>
          </div>
        ))}
        <span className={kitStyles.hint}>
          Absence, several days absent in a row, and &quot;arrived&quot; after an absence message. When they are sent is
          set under Attendance.
        </span>
      </fieldset>

      <fieldset className={styles.group}>
        <legend>Also send on WhatsApp</legend>
        <label className={styles.choice}>
          <input
            type="checkbox"
            checked={edited.reportPublished}
            disabled={busy || noSender}
            onChange={(event) => dispatch({ type: 'edit', changes: { reportPublished: event.target.checked } })}
          />
          Report card ready
        </label>
        <span className={kitStyles.hint}>
          When a terminal report is published. The message says a report is ready; it never includes grades.
        </span>
        <label className={styles.choice}>
          <input
            type="checkbox"
            checked={edited.announcements}
            disabled={busy || noSender}
            onChange={(event) => dispatch({ type: 'edit', changes: { announcements: event.target.checked } })}
          />
          Announcements
        </label>
        <span className={kitStyles.hint}>
          Every announcement, to every parent who agreed. Uses the allowance quickly, and Meta may charge announcements
          at its higher marketing rate.
        </span>
      </fieldset>

      {numberNeeded(edited) && (
        <p className={kitStyles.error} role="alert">
          Choose a WhatsApp number before sending alerts on WhatsApp.
        </p>
      )}
      <div>
        <KitButton disabled={!canSave(state)} onClick={() => void save()}>
          {running === 'save' ? 'Saving…' : 'Save messaging settings'}
        </KitButton>
      </div>

      {config.senderMode !== 'NONE' && (
        <>
          <section className={styles.group} aria-label="Sending">
            <div className={styles.row}>
              <span>Sending from {config.displayPhoneNumber || 'the chosen number'}</span>
              <KitBadge tone={statusTone(config.status)}>{statusLabel(config.status)}</KitBadge>
            </div>
            {config.lastError && <p className={kitStyles.error}>{config.lastError}</p>}
            {usage && (
              <p>
                {usage.unlimited
                  ? `${usage.ownNumberMessages} message(s) sent from your number this month. No limit.`
                  : `${usage.used} of ${usage.allowance} messages used this month (${usage.remaining} left). At the limit WhatsApp stops until next month.`}
              </p>
            )}
          </section>

          <section className={styles.group} aria-label="Messages">
            <div className={styles.row}>
              <h4>Messages</h4>
              <KitButton kind="ghost" disabled={running === 'sync'} onClick={() => void syncTemplates()}>
                {running === 'sync' ? 'Checking…' : 'Check with Meta'}
              </KitButton>
            </div>
            <p className={kitStyles.hint}>
              Meta must approve the wording of each message before it can be sent. Approval usually takes minutes,
              sometimes a day.
            </p>
            {notApproved > 0 && (
              <p className={kitStyles.error}>
                {notApproved} message(s) are not approved yet and won&apos;t be sent on WhatsApp until they are.
              </p>
            )}
            <KitTable columns={TEMPLATE_COLUMNS} rows={config.templates as TemplateRow[]} rowKey="key" />
          </section>

          <section className={styles.group} aria-label="Who has agreed">
            <h4>Who has agreed</h4>
            <p className={kitStyles.hint}>
              A parent agrees in the parent app (Profile), or you record it for each number on a student&apos;s page. A
              parent who replies STOP is never messaged again.
            </p>
            <div className={styles.row}>
              <KitButton kind="ghost" disabled={running === 'consent'} onClick={() => void recordForEveryone(true)}>
                Our enrolment form collects consent: record it for every number
              </KitButton>
              <KitButton kind="ghost" disabled={running === 'consent'} onClick={() => void recordForEveryone(false)}>
                Remove it for every number
              </KitButton>
            </div>
          </section>

          <section className={styles.group} aria-label="Send yourself a test">
            <h4>Send yourself a test</h4>
            <div className={styles.row}>
              <KitInput
                placeholder="Your own WhatsApp number"
                value={testPhone}
                onChange={(event) => setTestPhone(event.target.value)}
              />
              <KitButton disabled={testPhone.trim() === '' || running === 'test'} onClick={() => void sendTest()}>
                {running === 'test' ? 'Sending…' : 'Send test'}
              </KitButton>
            </div>
          </section>
        </>
      )}

      <MessageLog
        items={messages}
        failedOnly={failedOnly}
        onFailedOnly={(value) => {
          setFailedOnly(value);
          void loadMessages(value);
        }}
        onRefresh={() => void loadMessages(failedOnly)}
      />
    </section>
  );
}
