/** The demo school's parent messaging: what a new administrator finds under Settings → Messaging. */
import { DAY_MS } from '@qen/contract';
import { logMessage } from '../features/messaging/index.js';
import {
  defaultConfig,
  guardianNumbers,
  saveConfig,
  saveConsent,
  type StoredConsent,
} from '../features/messaging/messagingRecords.js';
import type { Storage } from '../storage/db.js';

const ABSENCE_EVENTS = ['ABSENCE', 'ABSENCE', 'ABSENCE', 'CONSECUTIVE_ABSENCE', 'ARRIVED_AFTER_ABSENCE'] as const;
const DELIVERY = ['READ', 'DELIVERED', 'READ', 'SENT', 'DELIVERED'] as const;

/**
 * The shared number with "WhatsApp, then SMS" for attendance alerts; two approved templates and one
 * waiting for Meta; a month of absence alerts (two of them failed); and a consent row for every
 * guardian number, a few of them decided by the parent in the parent app.
 */
export function seedDemoMessaging(storage: Storage, schoolId: string, studentIds: readonly string[], today: Date) {
  const config = defaultConfig();
  saveConfig(storage, schoolId, {
    ...config,
    channel: 'WHATSAPP_THEN_SMS',
    senderMode: 'MIREVALD_MANAGED',
    reportPublished: true,
    templates: config.templates.map((t, i) => ({ ...t, status: i < 2 ? 'APPROVED' : 'PENDING' })),
  });

  const students = studentIds.map((id) => storage.getRecord('students', id)!.data);
  const decidedAt = new Date(today.getTime() - 40 * DAY_MS).toISOString();
  let n = 0;
  const seen = new Set<string>();
  for (const student of students) {
    for (const { phone } of guardianNumbers(student)) {
      if (seen.has(phone)) continue;
      seen.add(phone);
      n += 1;
      const consent: StoredConsent =
        n % 23 === 0
          ? { phone, status: 'OPTED_OUT', source: 'PARENT_APP', decidedAt, parentDecided: true }
          : n % 11 === 0
            ? { phone, status: 'OPTED_IN', source: 'PARENT_APP', decidedAt, parentDecided: true }
            : n % 37 === 0
              ? { phone, status: 'OPTED_OUT', source: 'INBOUND_STOP', decidedAt, parentDecided: false }
              : { phone, status: 'OPTED_IN', source: 'ADMIN_RECORDED', decidedAt, parentDecided: false };
      saveConsent(storage, schoolId, consent);
    }
  }

  // About one alert per school day over the last month, at the morning register.
  // Two of the alerts failed; counted among the ones sent, since which days are weekends depends on today.
  let sent = 0;
  for (let i = 0; i < 30; i += 1) {
    const when = new Date(today.getTime() - (i + 1) * DAY_MS);
    if (when.getUTCDay() === 0 || when.getUTCDay() === 6) continue;
    when.setUTCHours(8, 40 + (i % 15), 0, 0);
    const student = students[(i * 7) % students.length];
    const to = guardianNumbers(student)[0]?.phone;
    if (!to) continue;
    const failed = sent === 3 || sent === 12;
    sent += 1;
    logMessage(storage, schoolId, {
      eventType: ABSENCE_EVENTS[i % ABSENCE_EVENTS.length],
      to,
      studentName: `${String(student.firstName)} ${String(student.lastName)}`,
      status: failed ? 'FAILED' : DELIVERY[i % DELIVERY.length],
      error: failed ? "The number isn't on WhatsApp; an SMS was sent instead." : null,
      createdAt: when.toISOString(),
      via: 'MANAGED',
    });
  }
}
