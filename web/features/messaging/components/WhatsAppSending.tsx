import { KitBadge, KitButton, KitInput, KitTable, kitStyles, type KitColumn } from '@/core/ui/compact/kit';
import type { Running } from '../hooks/useMessagingSettings';
import { statusLabel, statusTone } from '../utils/labels';
import type { MessageTemplate, WhatsAppConfiguration, WhatsAppUsage } from '../utils/types';
import styles from './Messaging.module.css';

type TemplateRow = MessageTemplate & Record<string, unknown>;
const TEMPLATE_COLUMNS: ReadonlyArray<KitColumn<TemplateRow>> = [
  { head: 'Message', cell: (t) => t.label },
  { head: 'Wording', cell: (t) => t.text },
  { head: 'Problem', cell: (t) => t.error ?? '' },
  { head: 'Status', cell: (t) => <KitBadge tone={statusTone(t.status)}>{statusLabel(t.status)}</KitBadge> },
];

/** Once a WhatsApp number sends: its state and allowance, the message wordings, consent, and a test. */
export function WhatsAppSending({
  config,
  usage,
  running,
  testPhone,
  onTestPhone,
  syncTemplates,
  recordForEveryone,
  sendTest,
}: {
  config: WhatsAppConfiguration;
  usage: WhatsAppUsage | null;
  running: Running;
  testPhone: string;
  onTestPhone: (phone: string) => void;
  syncTemplates: () => Promise<boolean>;
  recordForEveryone: (consented: boolean) => Promise<void>;
  sendTest: () => Promise<boolean>;
}) {
  const notApproved = config.templates.filter((t) => t.status !== 'APPROVED').length;
  return (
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
          Meta must approve the wording of each message before it can be sent. Approval usually takes minutes, sometimes
          a day.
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
            onChange={(event) => onTestPhone(event.target.value)}
          />
          <KitButton disabled={testPhone.trim() === '' || running === 'test'} onClick={() => void sendTest()}>
            {running === 'test' ? 'Sending…' : 'Send test'}
          </KitButton>
        </div>
      </section>
    </>
  );
}
