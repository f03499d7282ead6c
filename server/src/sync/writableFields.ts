import type { Role } from '../shared/identity.js';
import { refId } from './projection.js';

/**
 * Which fields of a synced record a client may set, per role and store. Identity, ownership,
 * school and permission fields belong to the server: the school comes from the token (push.ts
 * refuses another), a teacher's ownership is checked in scope.ts, and the fields below are set
 * only by the operations made for them (`setStaffPermissions`, `regenerateApiKey`, the join code
 * and e-mail operations, `approveStaff`). A push may carry such a field only with the value the
 * server already holds, as when the page sends back a whole record it pulled; any other value
 * refuses the change.
 */
export interface FieldRule {
  /** Fields this role may not set. */
  serverOnly?: readonly string[];
  /** When given, the only fields this role may set; every other field is server-only. */
  writable?: readonly string[];
}

/** What a teacher may change of their own profile; `updateTeacher` takes the same fields. */
export const TEACHER_OWN_PROFILE_FIELDS: readonly string[] = [
  'title',
  'firstName',
  'lastName',
  'phone',
  'sex',
  'dob',
  'image',
  'specialization',
  'department',
  'qualification',
  'address',
  'emergencyContact',
  'bankDetails',
  'documents',
];

/**
 * The permission keys of a staff record, granted through `setStaffPermissions` (and, for a
 * teacher, the administrator's `updateTeacher` or push).
 */
const PERMISSION_FIELDS = ['permissions', 'effectivePermissions'];

const RULES: Readonly<Record<Role, Readonly<Record<string, FieldRule>>>> = {
  admin: {
    school: {
      serverOnly: [
        ...['email', 'role', 'joinCode', 'emailVerification', 'apiAccess', 'feedback'],
        // Written only by the payout operations (finance/payout), which ask the provider first.
        ...['paystackSubaccount', 'paystackSubaccountTestMode', 'minPartPaymentMode', 'minPartPaymentValue'],
      ],
    },
    // The permission keys themselves are checked by the people area's push rule.
    teachers: { serverOnly: ['status', 'isActive', 'effectivePermissions'] },
    non_teaching_staff: { serverOnly: PERMISSION_FIELDS },
  },
  teacher: {
    // The stored signature always wins over a pushed one (push.ts), so sending it back is harmless.
    teachers: { writable: [...TEACHER_OWN_PROFILE_FIELDS, 'signature'] },
  },
  'non-teaching-staff': {},
};

/** Whether this file rules the fields of a store for some role; an area's push rule may not then. */
export const hasBuiltInFieldRule = (store: string) => Object.values(RULES).some((byStore) => store in byStore);

/** Checked elsewhere or restamped by the server whatever the push says. */
export const HANDLED_ELSEWHERE: ReadonlySet<string> = new Set([
  'school',
  'schoolId',
  'createdAt',
  'updatedAt',
  'version',
  'deletedAt',
]);

/**
 * Why a change may not be applied because of the fields it sets, or null. `stored` is the
 * record's current data (null for a new record). `areaRule` is the field rule an area's push rule
 * gives this role for the store; the rules above come first.
 */
export function refusedFields(
  role: Role,
  store: string,
  data: Record<string, unknown>,
  stored: Record<string, unknown> | null,
  areaRule?: FieldRule,
): string | null {
  const rule = RULES[role][store] ?? areaRule;
  if (!rule) return null;
  const allowed = rule.writable ? new Set(rule.writable) : null;
  const refused = Object.keys(data).filter((field) => {
    if (HANDLED_ELSEWHERE.has(field)) return false;
    const serverOnly = allowed ? !allowed.has(field) : (rule.serverOnly ?? []).includes(field);
    return serverOnly && !sameValue(field, data[field], stored?.[field]);
  });
  if (refused.length === 0) return null;
  return `Only the server sets ${refused.slice(0, 5).join(', ')}${refused.length > 5 ? ', …' : ''} of this record.`;
}

/**
 * Whether a pushed value says the same as the stored one, read as leniently as a pull writes it:
 * absent and null agree, a reference as text or {id} agrees, permission keys compare as a set.
 */
function sameValue(field: string, pushed: unknown, stored: unknown): boolean {
  if (pushed == null || stored == null) return isEmpty(pushed) && isEmpty(stored);
  if (PERMISSION_FIELDS.includes(field)) return keySet(pushed) === keySet(stored);
  if (typeof pushed === 'string' || typeof stored === 'string') {
    const [a, b] = [refId(pushed), refId(stored)];
    if (a !== null && b !== null) return a === b;
  }
  return canonical(pushed) === canonical(stored);
}

const isEmpty = (v: unknown) => v == null || (Array.isArray(v) && v.length === 0);

const keySet = (v: unknown) =>
  Array.isArray(v) ? JSON.stringify([...new Set(v.map((k) => String(k).toUpperCase()))].sort()) : canonical(v);

/** JSON text with object keys in order, so equal values compare equal whatever their key order. */
function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value && typeof value === 'object') {
    const entries = Object.keys(value)
      .sort()
      .map((k) => `${JSON.stringify(k)}:${canonical((value as Record<string, unknown>)[k])}`);
    return `{${entries.join(',')}}`;
  }
  return JSON.stringify(value) ?? 'null';
}
