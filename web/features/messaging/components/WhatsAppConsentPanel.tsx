import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { answerFailure, failureMessage } from '@/core/ui/compact/kitHelpers';
import { KitBadge, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { RECORD_WHATSAPP_CONSENT, WHATSAPP_CONSENTS } from '../api/messaging';
import { consentSourceText, consentStatus, isServerId } from '../utils/labels';
import type { WhatsAppConsentRow } from '../utils/types';
import styles from './Messaging.module.css';

/**
 * Which of a student's guardian numbers agreed to WhatsApp messages. Server state only: it shows
 * nothing for a student the server has not seen yet, offline, or when the student has no numbers.
 */
export function WhatsAppConsentPanel({ studentId }: { studentId: string }) {
  const client = useApolloClient();
  const notify = useNotify();
  const known = isServerId(studentId);
  const [rows, setRows] = useState<WhatsAppConsentRow[] | null>(null);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    setRows(null);
    if (!known) return undefined;
    let current = true;
    client
      .query({ query: WHATSAPP_CONSENTS, variables: { studentId }, fetchPolicy: 'network-only', errorPolicy: 'all' })
      .then(
        (answer) => {
          if (current && !answer.errors?.length && !answer.error) setRows(answer.data?.whatsAppConsents ?? null);
        },
        () => undefined,
      );
    return () => {
      current = false;
    };
  }, [client, known, studentId]);

  if (!known || !rows || rows.length === 0) return null;

  const record = async (phone: string, consented: boolean) => {
    setSaving(true);
    try {
      const answer = await client.mutate({
        mutation: RECORD_WHATSAPP_CONSENT,
        variables: { studentId, phone, consented },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      });
      const problem = answerFailure(answer, "Couldn't save that.");
      if (problem || !answer.data?.recordWhatsAppConsent) notify('error', problem || "Couldn't save that.");
      else setRows(answer.data.recordWhatsAppConsent);
    } catch (failure) {
      notify('error', failureMessage({ error: failure }) || "Couldn't save that.");
    } finally {
      setSaving(false);
    }
  };

  return (
    <section className={styles.consent} aria-label="WhatsApp messages">
      <h4>WhatsApp messages</h4>
      <p className={kitStyles.hint}>
        Tick a number once its owner has agreed to get WhatsApp messages from the school, for example on the enrolment
        form.
      </p>
      <ul className={styles.consentList}>
        {rows.map((row) => {
          const badge = consentStatus(row.status);
          return (
            <li key={row.phone}>
              <label className={styles.choice}>
                <input
                  type="checkbox"
                  checked={row.status === 'OPTED_IN'}
                  disabled={saving || row.parentDecided}
                  onChange={(event) => void record(row.phone, event.target.checked)}
                />
                <span>+{row.phone}</span>
                {row.name && <span>{row.name}</span>}
              </label>
              <KitBadge tone={badge.tone}>{badge.label}</KitBadge>
              <span className={kitStyles.hint}>{consentSourceText(row.source)}</span>
              {row.parentDecided && <span className={kitStyles.hint}>Only the parent can switch this back on.</span>}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
