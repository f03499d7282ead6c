import { useState } from 'react';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import type { ConnectWhatsAppSenderInput } from '../api/messaging';
import styles from './Messaging.module.css';

const EMPTY = { phoneNumberId: '', wabaId: '', accessToken: '', appSecret: '' };

/**
 * The details of the school's own WhatsApp number. They stay in this form only until sent: a
 * successful connect clears it, and the token never comes back from the server.
 */
export function ConnectForm({
  connecting,
  onConnect,
}: {
  connecting: boolean;
  /** Resolves true once the number is connected. */
  onConnect: (input: ConnectWhatsAppSenderInput) => Promise<boolean>;
}) {
  const [fields, setFields] = useState(EMPTY);
  const set = (name: keyof typeof EMPTY) => (event: { target: { value: string } }) =>
    setFields((f) => ({ ...f, [name]: event.target.value }));
  const ready = [fields.phoneNumberId, fields.wabaId, fields.accessToken].every((v) => v.trim() !== '');

  const connect = async () => {
    const connected = await onConnect({
      phoneNumberId: fields.phoneNumberId.trim(),
      wabaId: fields.wabaId.trim(),
      accessToken: fields.accessToken.trim(),
      appSecret: fields.appSecret.trim() || null,
    });
    if (connected) setFields(EMPTY);
  };

  return (
    <div className={styles.box}>
      <p className={kitStyles.hint}>
        Find these in your school&apos;s Meta WhatsApp Business account: the phone number ID and the WhatsApp Business
        account ID in WhatsApp Manager, the access token on your Meta app&apos;s API Setup page. The details are checked
        with Meta before they are saved, and the token is stored encrypted and never shown again.
      </p>
      <KitField label="Phone number ID" hint="A long number, not the phone number itself.">
        <KitInput
          value={fields.phoneNumberId}
          onChange={set('phoneNumberId')}
          autoComplete="off"
          disabled={connecting}
        />
      </KitField>
      <KitField label="WhatsApp Business account ID">
        <KitInput value={fields.wabaId} onChange={set('wabaId')} autoComplete="off" disabled={connecting} />
      </KitField>
      <KitField
        label="Access token"
        hint="A permanent token from a system user. A temporary token stops working after a day."
      >
        <KitInput
          type="password"
          value={fields.accessToken}
          onChange={set('accessToken')}
          autoComplete="off"
          disabled={connecting}
        />
      </KitField>
      <KitField
        label="App secret (optional)"
        hint="From your Meta app → App settings → Basic. Needed for delivery and read updates."
      >
        <KitInput
          type="password"
          value={fields.appSecret}
          onChange={set('appSecret')}
          autoComplete="off"
          disabled={connecting}
        />
      </KitField>
      <div>
        <KitButton disabled={!ready || connecting} onClick={() => void connect()}>
          {connecting ? 'Checking with Meta…' : 'Connect number'}
        </KitButton>
      </div>
    </div>
  );
}
