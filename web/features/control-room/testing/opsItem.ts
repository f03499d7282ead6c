import type { OpsItem } from '../api/opsRoom';

/** An open item due in an hour, owned by a teacher; overrides change any field. */
export function opsItem(overrides: Partial<OpsItem> = {}): OpsItem {
  return {
    id: 'item-1',
    kind: 'CLASS_ATTENDANCE',
    kindLabel: 'Class register',
    group: 'ATTENDANCE',
    title: 'JSS 1 A: register not taken',
    detail: null,
    count: 1,
    subjectLabel: null,
    target: { kind: 'CLASS_ATTENDANCE', id: 'section-1' },
    day: '2026-03-02',
    owner: { id: 'teacher-1', name: 'Grace Adebayo', isAdmin: false },
    ownerSetByHand: false,
    dueAt: new Date(Date.now() + 3_600_000).toISOString(),
    dueSetByHand: false,
    overdue: false,
    status: 'OPEN',
    escalationLevel: 0,
    escalationPath: [{ level: 0, label: 'Grace Adebayo', at: new Date().toISOString(), reached: true }],
    fixedWhen: null,
    canMarkDone: false,
    firstDetectedAt: null,
    resolvedAt: null,
    resolvedHow: null,
    closedByName: null,
    history: [],
    ...overrides,
  };
}
