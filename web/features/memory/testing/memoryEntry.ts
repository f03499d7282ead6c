import type { MemoryEntryView } from '../api/memoryOperations';

/** An entry as the server answers it, for the area's tests. */
export const memoryEntry = (overrides: Partial<MemoryEntryView> = {}): MemoryEntryView => ({
  id: 'e1',
  kind: 'NOTE',
  kindLabel: 'Note',
  title: 'A note',
  body: '',
  excerpt: '',
  tags: [],
  result: null,
  threadKey: null,
  collected: false,
  sourceModel: null,
  occurredAt: '2025-01-01T08:00:00Z',
  updatedAt: '2025-01-01T08:00:00Z',
  visibility: 'ALL_STAFF',
  pinned: false,
  canEdit: false,
  author: { model: 'Teacher', name: 'Grace' },
  links: [],
  history: [],
  ...overrides,
});
