/**
 * The areas whose GraphQL is not yet typed from the schema. Each list only shrinks: the check in
 * `tests/contract/typedOperations.test.ts` fails on an untyped document or resolver outside them,
 * and on a listed area that has none left (take it off the list).
 */

/**
 * Page folders (under `web/`) with documents written without generated types. `core/sync` builds
 * the sync engine's pull, push and list documents from the contract's rows at load, which the
 * generator cannot read from the sources' exports one by one yet.
 */
export const UNTYPED_PAGE_AREAS: readonly string[] = [
  'core/app',
  'core/sync',
  'core/ui',
  'features/alerts',
  'features/analytics',
  'features/assets',
  'features/attendance',
  'features/awards',
  'features/clubs',
  'features/continuity',
  'features/control-room',
  'features/cover',
  'features/engagement',
  'features/events',
  'features/exams',
  'features/finance',
  'features/grades',
  'features/health',
  'features/hostel',
  'features/idcards',
  'features/ledger',
  'features/library',
  'features/memory',
  'features/messaging',
  'features/people',
  'features/policies',
  'features/settings',
  'features/signup',
  'features/sports',
  'features/structure',
  'features/teaching',
  'features/timetable',
  'features/transport',
  'features/website',
];

/**
 * Stand-in areas (under `server/src/features/`, and `sync`, the generic pull and push) whose
 * modules attach untyped resolvers.
 */
export const UNTYPED_SERVER_AREAS: readonly string[] = [
  'accounts',
  'alerts',
  'analytics',
  'assets',
  'attendance',
  'awards',
  'clubs',
  'continuity',
  'control-room',
  'cover',
  'engagement',
  'events',
  'exams',
  'finance',
  'grades',
  'health',
  'hostel',
  'idcards',
  'ledger',
  'library',
  'memory',
  'messaging',
  'notifications',
  'people',
  'policies',
  'settings',
  'setup',
  'sports',
  'structure',
  'sync',
  'teaching',
  'timetable',
  'transport',
  'website',
];
