import { useState } from 'react';
import { SERVER_URL } from '@/core/sync/serverSettings';
import { KitBadge, KitButton, kitStyles } from '@/core/ui/compact/kit';
import { useMessagingSettings } from '../hooks/useMessagingSettings';
import { CHANNELS, statusLabel, statusTone, webhookUrl } from '../utils/labels';
import { canSave, numberNeeded, ownNumberUsable } from '../utils/settingsState';
import type { SenderMode } from '../utils/types';
import { ConnectForm } from './ConnectForm';
import { MessageLog } from './MessageLog';
import styles from './Messaging.module.css';
import { WhatsAppSending } from './WhatsAppSending';

/**
 * The administrator's control of how parents are alerted outside the app. All of it is the
 * server's state: nothing is kept on this computer, and the edits are gone once the panel is left.
 */
export function MessagingSettings() {
  const {
    state,
    dispatch,
    usage,
    loadFailed,
    messages,
    failedOnly,
    running,
    showFailedOnly,
    refreshMessages,
    save,
    connect,
    disconnect,
    syncTemplates,
    recordForEveryone,
    sendTest,
  } = useMessagingSettings();
  const [formOpen, setFormOpen] = useState(false);
  const [testPhone, setTestPhone] = useState('');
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

  const chooseSender = (senderMode: SenderMode) => dispatch({ type: 'chooseSender', senderMode });
  const noSender = edited.senderMode === 'NONE';
  const own = config.ownNumber;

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
        {formOpen && (
          <ConnectForm
            connecting={running === 'connect'}
            onConnect={(input) => connect(input, () => setFormOpen(false))}
          />
        )}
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
        <KitButton disabled={!canSave(state)} onClick={() => void save(edited)}>
          {running === 'save' ? 'Saving…' : 'Save messaging settings'}
        </KitButton>
      </div>

      {config.senderMode !== 'NONE' && (
        <WhatsAppSending
          config={config}
          usage={usage}
          running={running}
          testPhone={testPhone}
          onTestPhone={setTestPhone}
          syncTemplates={syncTemplates}
          recordForEveryone={recordForEveryone}
          sendTest={() => sendTest(testPhone)}
        />
      )}

      <MessageLog items={messages} failedOnly={failedOnly} onFailedOnly={showFailedOnly} onRefresh={refreshMessages} />
    </section>
  );
}
