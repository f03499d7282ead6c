/** What the e-mail confirmation block shows for a staff member's status from the server. */

export interface StaffEmailStatus {
  staffId?: string | null;
  email?: string | null;
  verified?: boolean | null;
  verifiedAt?: string | null;
  lastSentAt?: string | null;
}

/** The local calendar date, day as a number, month abbreviated, year in full; empty when not a time. */
export function confirmationDate(value: unknown, locale?: string): string {
  if (value === null || value === undefined || value === '') return '';
  const time = new Date(String(value));
  if (Number.isNaN(time.getTime())) return '';
  return time.toLocaleDateString(locale, { day: 'numeric', month: 'short', year: 'numeric' });
}

export type EmailBlockView =
  | { kind: 'hidden' }
  | { kind: 'confirmed'; badge: string; since: string | null }
  | { kind: 'waiting'; badge: string; note: string; button: string };

export function emailBlockView(status: StaffEmailStatus | null | undefined, locale?: string): EmailBlockView {
  if (!status) return { kind: 'hidden' };
  if (status.verified) {
    const date = confirmationDate(status.verifiedAt, locale);
    return { kind: 'confirmed', badge: 'Email confirmed', since: date ? `on ${date}` : null };
  }
  const sent = confirmationDate(status.lastSentAt, locale);
  return status.lastSentAt
    ? {
        kind: 'waiting',
        badge: 'Email not confirmed',
        note: `A link to confirm it was emailed on ${sent}.`,
        button: 'Send the email again',
      }
    : {
        kind: 'waiting',
        badge: 'Email not confirmed',
        note: 'No confirmation email has been sent yet.',
        button: 'Send confirmation email',
      };
}

export const sentLine = (answer: StaffEmailStatus | null | undefined) =>
  answer?.email ? `Sent to ${answer.email}.` : 'Sent to their email.';
