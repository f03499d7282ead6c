/** Words the incident screens and the PDF record share. */
import {
  CONTINUITY_LOG_KINDS,
  CONTINUITY_PHASES,
  CONTINUITY_STATUSES,
  continuityWords,
  type ContinuityStatus,
} from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';
import { adminLinks, staffLinks, teacherLinks } from '@/core/app/routes/roleLinks';

export const STATUS_TONE: Record<ContinuityStatus, KitTone> = { ACTIVE: 'bad', RECOVERING: 'warn', CLOSED: 'ok' };
export const statusWords = (status: unknown) => continuityWords(CONTINUITY_STATUSES, status);
export const phaseWords = (phase: unknown) => continuityWords(CONTINUITY_PHASES, phase);
export const logKindWords = (kind: unknown) => continuityWords(CONTINUITY_LOG_KINDS, kind);

/** "3 recovery items left", "1 recovery item left". */
export const recoveryLeft = (count: number) => `${count} recovery item${count === 1 ? '' : 's'} left`;

/** The close window's warning, or null when every recovery item is ticked. */
export const closeWarning = (count: number) =>
  count > 0 ? `${count} recovery item${count === 1 ? ' is' : 's are'} not ticked. You can still close it.` : null;

const ADMIN_LINKS: Record<string, [() => string, string]> = {
  SYNC_CENTRE: [adminLinks.syncCentre, 'Open the Sync Centre'],
  BACKUP_RESTORE: [adminLinks.settings, 'Settings: Backup & Restore'],
  ATTENDANCE: [adminLinks.studentRegisters, 'Open student attendance'],
  STAFF_ATTENDANCE: [adminLinks.attendanceStaff, 'Open staff attendance'],
  GATE_LOG: [adminLinks.attendanceReports, 'Open attendance reports'],
  CONTROL_ROOM: [adminLinks.controlRoom, 'Open the Control Room'],
};

/** Where an item's link leads for this user, with its words; null when it leads nowhere for them. */
export function itemLink(link: string | null | undefined, base: string): { to: string; label: string } | null {
  if (!link) return null;
  if (base.startsWith(adminLinks.continuity())) {
    const entry = ADMIN_LINKS[link];
    return entry ? { to: entry[0](), label: entry[1] } : null;
  }
  if (link !== 'SYNC_CENTRE') return null;
  const to = base.startsWith(teacherLinks.home()) ? teacherLinks.syncCentre() : staffLinks.syncCentre();
  return { to, label: 'Open the Sync Centre' };
}
