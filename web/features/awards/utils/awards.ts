/** Awards and their assignments as the awards screen keeps and shows them. */
import { heldPerson } from '@qen/contract';
import { applicableRolesOf, criteriaOf, parsedJson, type RankableAward } from './metrics';

export interface AwardRecord extends RankableAward {
  id: string;
  schoolId?: string | null;
  title: string;
  description?: string | null;
  category?: string | null;
  applicableTo?: unknown;
  criteria?: unknown;
  isActive?: number | boolean | null;
  isCustom?: number | boolean | null;
  auto?: number | boolean | null;
  isDirty?: number | boolean | null;
  _deleted?: number | boolean | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

export interface PersonRef {
  id: string;
  model: string;
}

export interface NamedPerson {
  id?: string;
  firstName?: string | null;
  lastName?: string | null;
  image?: string | null;
  model?: string;
}

/** A row of `award_assignments_with_details`. */
export interface AssignmentRow {
  id: string;
  schoolId?: string | null;
  awardId?: string | null;
  sessionId?: string | null;
  termId?: string | null;
  awardee?: unknown;
  awardeeResolved?: unknown;
  award?: { id?: string; title?: string } | null;
  session?: { id?: string; year?: string | number | null } | null;
  term?: { id?: string; name?: string | null } | null;
  isDirty?: number | boolean | null;
  updatedAt?: string | null;
}

/** The "Applies to" choices, in order. */
export const ROLE_LABELS: ReadonlyArray<[string, string]> = [
  ['STUDENT', 'Students'],
  ['TEACHER', 'Teachers'],
  ['NON_TEACHING_STAFF', 'Non-teaching staff'],
  ['ALL_STAFF', 'All staff'],
  ['PARENT', 'Parents'],
  ['ALUMNI', 'Alumni'],
  ['GRADUATING', 'Graduating'],
  ['CLEANER', 'Cleaners'],
  ['MAINTENANCE', 'Maintenance'],
  ['ADMIN_STAFF', 'Admin staff'],
  ['COUNSELOR', 'Counselors'],
];
const LABEL_OF = new Map(ROLE_LABELS);

/** A role key's label; a key without one is shown as it is. */
export const roleLabel = (role: string) => LABEL_OF.get(role) ?? role;

/** The award's first role, or STUDENT. */
export const firstRoleOf = (award: RankableAward | null | undefined) => applicableRolesOf(award)[0] ?? 'STUDENT';

const flag = (value: unknown, missing: 0 | 1) => (value == null ? missing : value === true || value === 1 ? 1 : 0);

/** A copy without GraphQL's `__typename` keys, at any depth. */
export function withoutTypenames<T>(value: T): T {
  if (Array.isArray(value)) return value.map(withoutTypenames) as T;
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([key]) => key !== '__typename')
        .map(([key, inner]) => [key, withoutTypenames(inner)]),
    ) as T;
  }
  return value;
}

const refId = (value: unknown): string | null => {
  if (typeof value === 'string') return value || null;
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return typeof id === 'string' ? id : null;
  }
  return null;
};

/** The server's award as the local store keeps it. */
export function awardFromServer(server: Record<string, unknown>, schoolId: string): AwardRecord {
  const clean = withoutTypenames(server);
  const now = new Date().toISOString();
  return {
    id: String(clean.id),
    schoolId: refId(clean.school) ?? schoolId,
    title: String(clean.title ?? ''),
    description: (clean.description as string) ?? '',
    category: (clean.category as string) ?? '',
    applicableTo: Array.isArray(clean.applicableTo) ? clean.applicableTo : [],
    criteria: clean.criteria ?? null,
    isActive: flag(clean.isActive, 1),
    isCustom: flag(clean.isCustom, 0),
    auto: flag(clean.auto, 0),
    createdAt: (clean.createdAt as string) || now,
    updatedAt: (clean.updatedAt as string) || now,
  };
}

/** The server's assignment as the local store keeps it. */
export function assignmentFromServer(server: Record<string, unknown>, schoolId: string): AssignmentRow {
  const clean = withoutTypenames(server);
  return {
    id: String(clean.id),
    schoolId: refId(clean.school) ?? schoolId,
    awardId: refId(clean.award),
    sessionId: refId(clean.session),
    termId: refId(clean.term),
    awardee: clean.awardee ?? null,
    updatedAt: (clean.updatedAt as string) || new Date().toISOString(),
  };
}

/** A vote session as the local store keeps it. */
export function voteSessionRecord(
  session: Record<string, unknown>,
  schoolId: string,
): Record<string, unknown> & { id: string } {
  const ref = (value: unknown) =>
    typeof value === 'string' ? value : ((value as { id?: string } | null | undefined)?.id ?? null);
  const { school, session: sessionRef, term, ...rest } = session;
  return {
    ...rest,
    id: String(session.id),
    schoolId: ref(school) ?? schoolId,
    sessionId: ref(sessionRef),
    termId: ref(term),
    updatedAt: (session.updatedAt as string) || new Date().toISOString(),
  };
}

/** The award an assignment belongs to. */
export const awardIdOf = (row: AssignmentRow) => row.awardId ?? row.award?.id ?? null;

/** Assignments by award id. */
export function assignmentsByAward(rows: readonly AssignmentRow[]): Map<string, AssignmentRow[]> {
  const byAward = new Map<string, AssignmentRow[]>();
  for (const row of rows) {
    const id = awardIdOf(row);
    if (!id) continue;
    byAward.set(id, [...(byAward.get(id) ?? []), row]);
  }
  return byAward;
}

const isSet = (value: unknown) => value === true || value === 1;

/** Awards to show: live, of the category, matching the search in title or description; by category. */
export function visibleAwards(
  awards: readonly AwardRecord[],
  { category, search }: { category: string; search: string },
): AwardRecord[] {
  const needle = search.trim().toLowerCase();
  return awards
    .filter((award) => !isSet(award._deleted))
    .filter((award) => !category || award.category === category)
    .filter(
      (award) =>
        !needle ||
        String(award.title ?? '')
          .toLowerCase()
          .includes(needle) ||
        String(award.description ?? '')
          .toLowerCase()
          .includes(needle),
    )
    .sort((a, b) => String(a.category ?? '').localeCompare(String(b.category ?? '')));
}

/** The distinct categories in use, sorted. */
export function categoriesOf(awards: readonly AwardRecord[]): string[] {
  return [...new Set(awards.map((award) => String(award.category ?? '').trim()).filter(Boolean))].sort((a, b) =>
    a.localeCompare(b),
  );
}

/** "3 awards", "1 award in Character Awards". */
export function awardCountText(count: number, category: string): string {
  return `${count} ${count === 1 ? 'award' : 'awards'}${category ? ` in ${category}` : ''}`;
}

const fullName = (person: NamedPerson | null | undefined) =>
  person ? `${person.firstName ?? ''} ${person.lastName ?? ''}`.trim() : '';

/** The awardee's name: the resolved person, else a person held in the reference, else "Awardee". */
export function awardeeName(row: AssignmentRow): string {
  const resolved = parsedJson(row.awardeeResolved) as NamedPerson | null;
  const reference = parsedJson(row.awardee) as (PersonRef & { person?: NamedPerson }) | null;
  const held = heldPerson(reference) as NamedPerson | null;
  return fullName(resolved) || fullName(held) || fullName(reference?.person) || 'Awardee';
}

/** "Second Term · 2024", or the term alone. */
export function whenGiven(row: AssignmentRow): string {
  const term = row.term?.name ?? '';
  const year = row.session?.year;
  return year != null && year !== '' ? `${term} · ${year}` : term;
}

/** Whether the award is active. */
export const isActiveAward = (award: AwardRecord) => award.isActive !== 0 && award.isActive !== false;

/** Whether the record waits for the sync. */
export const isPending = (record: { isDirty?: number | boolean | null }) => isSet(record.isDirty);

/** Values of the award form. */
export interface AwardFormValues {
  title: string;
  description: string;
  category: string;
  applicableTo: string[];
  criteria: { basedOn: string | null; subject?: string };
  isActive: boolean;
  isCustom: true;
}

/** The criteria's "Based on" text and subject id as the form edits them. */
export function formCriteriaOf(award: AwardRecord | null): { basedOn: string; subject: string } {
  const criteria = criteriaOf(award);
  const subject = criteria?.subject;
  const subjectId =
    typeof subject === 'string' ? subject : ((subject as { id?: string; _id?: string } | null)?.id ?? '');
  return { basedOn: criteria?.basedOn ?? '', subject: subjectId ?? '' };
}
