/** A student as a club names one: a bare id, a reference, or a reference with the name. */
export type StudentRef = string | { id: string; firstName?: string | null; lastName?: string | null };

export interface DuesRecord {
  term?: { id?: string; name?: string | null } | null;
  amountDue?: number | null;
  amountPaid?: number | null;
  status?: string | null;
  paidDate?: string | null;
  method?: string | null;
  recordedBy?: unknown;
  notes?: string | null;
}

export interface MembershipEntry {
  id: string;
  student: StudentRef;
  status: string;
  requestedDate?: string | null;
  decidedDate?: string | null;
  decidedBy?: unknown;
  duesByTerm?: DuesRecord[] | null;
  currentTermDues?: DuesRecord | string | null;
}

export interface Officer {
  id?: string;
  role: string;
  student: StudentRef;
  assignedDate?: string | null;
}

export interface NamedPerson {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
}

/** A club as the local store keeps it (store `clubs`) and the view `clubs_with_patron` reads it. */
export interface Club {
  id: string;
  schoolId?: string | null;
  name: string;
  description?: string | null;
  category?: string | null;
  isActive?: boolean | number | null;
  maxMembers?: number | null;
  duesAmount?: number | null;
  duesFrequency?: string | null;
  staffInCharge?: string | NamedPerson | null;
  leader?: StudentRef | null;
  members?: unknown;
  activities?: unknown;
  leadershipTeam?: Officer[] | string | null;
  membership?: MembershipEntry[] | string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  // Read from the view only.
  patron?: NamedPerson | string | null;
  patronId?: string | null;
  activeMemberCount?: number | null;
  pendingMemberCount?: number | null;
  isDirty?: boolean | number | null;
  _deleted?: boolean | number | null;
}

/** What the club form sends, online or into an offline record. */
export interface ClubFormValues {
  name: string;
  description: string | null;
  category: string | null;
  staffInCharge: string | null;
  isActive: boolean;
  maxMembers: number | null;
  duesAmount: number | null;
  duesFrequency: string | null;
  leadershipTeam: Array<{ role: string; student: string }>;
}

/** The club form's fields as typed. */
export interface ClubFormState {
  name: string;
  description: string;
  category: string;
  advisor: string;
  maxMembers: string;
  duesAmount: string;
  duesFrequency: string;
  isActive: boolean;
  officers: Array<{ role: string; student: string }>;
}
