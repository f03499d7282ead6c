/** The rules of the parent links page: how a link is shown and what its forms send. */

export interface ParentSummary {
  id: string;
  name?: string | null;
  email?: string | null;
  phone?: string | null;
  status?: string | null;
  createdAt?: string | null;
}

export interface ParentStudentLink {
  id: string;
  relationship?: string | null;
  status?: string | null;
  verifiedAt?: string | null;
  rejectionReason?: string | null;
  createdAt?: string | null;
  parent?: { id: string; name?: string | null; email?: string | null; phone?: string | null } | null;
  student?: { id: string; firstName?: string | null; lastName?: string | null; studentId?: string | null } | null;
}

export interface ShownLink extends Omit<ParentStudentLink, 'parent'> {
  parent: string | null;
  parentDetails: ParentStudentLink['parent'] | ParentSummary | null;
}

export const RELATIONSHIPS = ['MOTHER', 'FATHER', 'GUARDIAN', 'OTHER'] as const;
export type Relationship = (typeof RELATIONSHIPS)[number];
export const DEFAULT_RELATIONSHIP: Relationship = 'GUARDIAN';

/** The link with its parent's details: its own when they carry a name, else the parents list's entry. */
export function shownLink(link: ParentStudentLink, parents: ReadonlyArray<ParentSummary>): ShownLink {
  const own = link.parent;
  const id = own?.id ?? null;
  const details = own?.name ? own : (parents.find((p) => p.id === id) ?? null);
  return { ...link, parent: id, parentDetails: details };
}

export const parentName = (link: ShownLink) => link.parentDetails?.name || 'Unknown parent';

export const pendingOf = <T extends { status?: string | null }>(links: ReadonlyArray<T>) =>
  links.filter((link) => link.status === 'PENDING');

export const pendingHeading = (count: number) => (count > 0 ? `Pending requests (${count})` : 'Pending requests');

/** A rejection's variables: no reason at all when none was written. */
export function rejectVariables(linkId: string, reason: string): { linkId: string; reason?: string } {
  return reason.trim() ? { linkId, reason } : { linkId };
}

export interface NewParentFields {
  name: string;
  email: string;
  password: string;
  phone: string;
}

export const EMPTY_NEW_PARENT: NewParentFields = { name: '', email: '', password: '', phone: '' };

/** Whether "Create Link" may run: a student, and a parent chosen or a new account's details. */
export function canCreateLink(state: {
  studentId: string | null | undefined;
  mode: 'existing' | 'new';
  parentId: string;
  fields: NewParentFields;
  busy: boolean;
}): boolean {
  if (state.busy || !state.studentId) return false;
  if (state.mode === 'existing') return !!state.parentId;
  return !!state.fields.name.trim() && !!state.fields.email.trim() && state.fields.password !== '';
}

export const parentChoice = (parent: ParentSummary) =>
  parent.email ? `${parent.name ?? ''} (${parent.email})` : (parent.name ?? '');
