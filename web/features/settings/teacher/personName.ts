import { titleCase } from '@/core/ui/kit/textCase';

/** Title, first and last name of a staff record, each through title case; empty when there is no name. */
export function staffName(record: Record<string, unknown>): string {
  const parts = [record.title, record.firstName, record.lastName].filter(
    (p): p is string => typeof p === 'string' && p.trim() !== '',
  );
  return parts.map((p) => titleCase(p.trim())).join(' ');
}

export function initials(record: Record<string, unknown>): string {
  const first = typeof record.firstName === 'string' ? (record.firstName[0] ?? '') : '';
  const last = typeof record.lastName === 'string' ? (record.lastName[0] ?? '') : '';
  return (first + last).toUpperCase();
}
