import { describe, expect, it } from 'vitest';
import {
  consentSourceText,
  consentStatus,
  eventTypeLabel,
  isServerId,
  statusLabel,
  statusTone,
  webhookUrl,
} from './labels';

describe('labels', () => {
  it.each([
    ['PENDING', 'Waiting for Meta', 'warn'],
    ['SKIPPED_CAP', 'Not sent (allowance used)', 'bad'],
    ['CONNECTED', 'CONNECTED', 'ok'],
    ['ERROR', 'ERROR', 'bad'],
    ['NOT_SUBMITTED', 'Not submitted', 'muted'],
    ['SOMETHING_NEW', 'SOMETHING_NEW', 'muted'],
    ['constructor', 'constructor', 'muted'],
  ])('status %s reads "%s" in tone %s', (status, label, tone) => {
    expect(statusLabel(status)).toBe(label);
    expect(statusTone(status)).toBe(tone);
  });

  it('names event types, consent states and sources, and passes unknown ones through', () => {
    expect(eventTypeLabel('CONSECUTIVE_ABSENCE')).toBe('Absent several days');
    expect(eventTypeLabel('NEW_KIND')).toBe('NEW_KIND');
    expect(consentStatus('OPTED_IN')).toEqual({ label: 'Agreed', tone: 'ok' });
    expect(consentStatus('OPTED_OUT')).toEqual({ label: 'Said no', tone: 'bad' });
    expect(consentStatus(null)).toEqual({ label: 'Not asked', tone: 'muted' });
    expect(consentSourceText('INBOUND_STOP')).toBe('the parent replied STOP');
    expect(consentSourceText(null)).toBe('');
  });

  it.each<[unknown, boolean]>([
    ['65a1b2c3d4e5f6a7b8c9d0e1', true],
    ['65A1B2C3D4E5F6A7B8C9D0E1', true],
    ['local-1702', false],
    ['65a1b2c3d4e5f6a7b8c9d0e', false],
    ['65a1b2c3d4e5f6a7b8c9d0e1x', false],
    ['65a1b2c3d4e5f6a7b8c9d0g1', false],
    [undefined, false],
  ])('isServerId(%s) is %s', (id, expected) => expect(isServerId(id)).toBe(expected));

  it('puts the webhook path after the server address, without a doubled slash', () => {
    expect(webhookUrl('https://school.example/')).toBe('https://school.example/webhooks/whatsapp');
    expect(webhookUrl('http://127.0.0.1:4000')).toBe('http://127.0.0.1:4000/webhooks/whatsapp');
  });
});
