import type { LedgerEvent } from '../api/ledgerOperations';

let made = 0;

/** A ledger entry for tests, with the overrides given. */
export function ledgerEvent(overrides: Partial<LedgerEvent> = {}): LedgerEvent {
  made += 1;
  return {
    id: `entry-${made}`,
    seq: made,
    at: '2031-03-04T10:00:00.000Z',
    action: 'SCORE_CORRECTED',
    actionLabel: 'Score corrected',
    recordLabel: 'Mathematics · First CA · First Term',
    studentName: 'Ada Obi',
    student: 'student-1',
    term: 'term-1',
    reason: null,
    flags: [],
    reportTiming: null,
    snapshot: null,
    actor: { id: 'school-1', model: 'School', name: 'Demo School', role: 'Admin' },
    via: null,
    record: { model: 'GradeRecord', id: `grade-${made}` },
    changes: [],
    links: [],
    ...overrides,
  };
}
