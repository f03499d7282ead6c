/**
 * The kinds of Control Room items the stand-in knows, their groups and their default waits, and the
 * school's settings record (switched on, per-kind waits). Waits are whole numbers in the kind's unit.
 */
import type { Storage } from '../../storage/db.js';

export type WaitUnit = 'MINUTES' | 'HOURS' | 'DAYS';

export interface OpsKind {
  kind: string;
  label: string;
  about: string;
  group: string;
  dueFrom: string;
  fixedWhen: string;
  unit: WaitUnit;
  maxValue: number;
  dueFixed: boolean;
  dueAfter: number;
  escalateAfter: number;
  adminAfter: number;
  nextInLine: string | null;
  canMarkDone: boolean;
}

/** The groups in display order. */
export const OPS_GROUPS: ReadonlyArray<{ key: string; title: string }> = [
  { key: 'ATTENDANCE', title: 'Registers and attendance' },
  { key: 'COVER', title: 'Lessons without a teacher' },
  { key: 'TEACHING', title: 'Teaching' },
  { key: 'STAFF', title: 'Staff' },
  { key: 'OPERATIONS', title: 'Operations' },
];

export const OPS_KINDS: readonly OpsKind[] = [
  {
    kind: 'CLASS_ATTENDANCE',
    label: 'Class register',
    about: "A class's register has not been taken today.",
    group: 'ATTENDANCE',
    dueFrom: 'the start of the school day (08:00)',
    fixedWhen: "Closes by itself once the class's register for the day is taken.",
    unit: 'MINUTES',
    maxValue: 480,
    dueFixed: false,
    dueAfter: 60,
    escalateAfter: 30,
    adminAfter: 60,
    nextInLine: 'Attendance monitors',
    canMarkDone: false,
  },
  {
    kind: 'STAFF_PENDING',
    label: 'Staff sign-up',
    about: 'A staff member signed up with the join code and waits to be let in.',
    group: 'STAFF',
    dueFrom: 'when the sign-up is found',
    fixedWhen: 'Closes by itself once the sign-up is approved or declined.',
    unit: 'HOURS',
    maxValue: 72,
    dueFixed: false,
    dueAfter: 4,
    escalateAfter: 2,
    adminAfter: 2,
    nextInLine: null,
    canMarkDone: false,
  },
  {
    kind: 'COVER',
    label: 'Lesson cover',
    about: 'A lesson of a teacher marked away today has no cover teacher.',
    group: 'COVER',
    dueFrom: 'the start of the lesson',
    fixedWhen: 'Closes by itself once a cover teacher is assigned.',
    unit: 'MINUTES',
    maxValue: 120,
    dueFixed: true,
    dueAfter: 0,
    escalateAfter: 10,
    adminAfter: 10,
    nextInLine: null,
    canMarkDone: false,
  },
  {
    kind: 'COVER_PLAN',
    label: 'Cover plan',
    about:
      "A teacher marked away has lessons to cover, and the server's proposal of cover teachers waits to be checked.",
    group: 'STAFF',
    dueFrom: "the start of the teacher's first lesson",
    fixedWhen: 'Closes by itself once the plan is accepted or cancelled.',
    unit: 'MINUTES',
    maxValue: 240,
    dueFixed: true,
    dueAfter: 0,
    escalateAfter: 15,
    adminAfter: 15,
    nextInLine: null,
    canMarkDone: false,
  },
];

/** A kind the stand-in does not detect itself (opened by a test control): an operations item closed by hand. */
export function kindOf(kind: string): OpsKind {
  return (
    OPS_KINDS.find((k) => k.kind === kind) ?? {
      kind,
      label: kind.charAt(0) + kind.slice(1).toLowerCase().replace(/_/g, ' '),
      about: 'Something that needs attention.',
      group: 'OPERATIONS',
      dueFrom: 'when it is found',
      fixedWhen: 'Closes once it is marked done.',
      unit: 'HOURS',
      maxValue: 72,
      dueFixed: false,
      dueAfter: 4,
      escalateAfter: 2,
      adminAfter: 2,
      nextInLine: null,
      canMarkDone: true,
    }
  );
}

const UNIT_MS: Record<WaitUnit, number> = { MINUTES: 60_000, HOURS: 3_600_000, DAYS: 86_400_000 };

export const SETTINGS = 'ops_room_settings';

interface KindSetting {
  enabled?: boolean;
  dueAfter?: number;
  escalateAfter?: number;
  adminAfter?: number;
}

export interface OpsSettings {
  enabled: boolean;
  lastRunAt: string | null;
  kinds: Record<string, KindSetting>;
}

export function settingsOf(storage: Storage, schoolId: string): OpsSettings {
  const data = storage.getRecord(SETTINGS, schoolId)?.data ?? {};
  return {
    enabled: data.enabled === true,
    lastRunAt: typeof data.lastRunAt === 'string' ? data.lastRunAt : null,
    kinds: (data.kinds && typeof data.kinds === 'object' ? data.kinds : {}) as Record<string, KindSetting>,
  };
}

/** A kind with the school's own waits over the defaults. */
export function effectiveKind(settings: OpsSettings, kind: string): OpsKind & { enabled: boolean } {
  const base = kindOf(kind);
  const own = settings.kinds[kind] ?? {};
  return {
    ...base,
    enabled: own.enabled !== false,
    dueAfter: own.dueAfter ?? base.dueAfter,
    escalateAfter: own.escalateAfter ?? base.escalateAfter,
    adminAfter: own.adminAfter ?? base.adminAfter,
  };
}

/** A wait in milliseconds. */
export const waitMs = (kind: OpsKind, value: number) => value * UNIT_MS[kind.unit];
