import type { ContinuityKind, ContinuityLogKind, ContinuityPhase, ContinuityStatus } from '@qen/contract';

export interface ChecklistItem {
  key: string;
  label: string;
  phase: ContinuityPhase;
  kind: string | null;
  link: string | null;
  done: boolean;
  doneAt: string | null;
  doneByName: string | null;
  note: string | null;
  changedAt: string | null;
}

export interface LogEntry {
  id: string;
  kind: ContinuityLogKind;
  text: string;
  byName: string | null;
  deviceAt: string;
  receivedAt?: string | null;
  writtenOffline?: boolean | null;
}

export interface Affected {
  classSections: string[];
  staff: string[];
  devices: string[];
  classSectionNames?: string[];
  staffPeople?: Array<{ id: string; name: string }>;
}

/** An incident as the screens use it: the server's view, or a local record normalised to it. */
export interface Incident {
  id: string;
  schoolId?: string | null;
  kinds: ContinuityKind[];
  kindLabels: string[];
  title: string;
  status: ContinuityStatus;
  statusLabel?: string;
  startedAt: string;
  startedByName: string | null;
  recoveringAt: string | null;
  closedAt: string | null;
  closedByName: string | null;
  summary: string | null;
  openRecoveryItems?: number;
  version: number;
  updatedAt?: string | null;
  affected: Affected;
  checklist: ChecklistItem[];
  log: LogEntry[];
}

export interface TemplateItem {
  key: string;
  label: string;
  phase: ContinuityPhase;
  kind: string | null;
  link: string | null;
  done?: boolean;
}

export interface TemplateKind {
  kind: ContinuityKind;
  label: string;
  items: TemplateItem[];
}

export interface ContinuityAccess {
  canManage: boolean;
  isAdmin: boolean;
}

export interface SchoolChecklistItem {
  id: string;
  kind: ContinuityKind;
  phase: ContinuityPhase;
  label: string;
  order: number;
}

export interface StartInput {
  kinds: ContinuityKind[];
  title?: string | null;
  note?: string | null;
  affected?: { classSections: string[]; staff: string[]; devices: string[] };
}

export interface UpdateInput {
  title?: string | null;
  kinds?: ContinuityKind[];
  affected?: { classSections: string[]; staff: string[]; devices: string[] };
}
