export function initials(record: Record<string, unknown>): string {
  const first = typeof record.firstName === 'string' ? (record.firstName[0] ?? '') : '';
  const last = typeof record.lastName === 'string' ? (record.lastName[0] ?? '') : '';
  return (first + last).toUpperCase();
}
