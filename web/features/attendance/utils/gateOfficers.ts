/** Who may scan ID cards at the gate: officers, staff on a gate duty now, and the candidates to add. */

export interface GateStaffRow {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  staffType?: string | null;
  isGateOfficer?: boolean | null;
  onGateDuty?: boolean | null;
  [field: string]: unknown;
}

export const GATE_CANDIDATE_LIMIT = 8;

/** Officers; those allowed only through a duty (an officer on duty is listed once, as an officer); the rest. */
export function gateGroups(rows: readonly GateStaffRow[]) {
  return {
    officers: rows.filter((r) => r.isGateOfficer),
    onDutyOnly: rows.filter((r) => r.onGateDuty && !r.isGateOfficer),
    candidates: rows.filter((r) => !r.isGateOfficer),
  };
}

/** Every word of the search must occur in "first last"; an empty search matches everyone. */
export function matchesGateSearch(row: GateStaffRow, search: string): boolean {
  const words = search.trim().toLowerCase().split(/\s+/).filter(Boolean);
  const name = `${row.firstName ?? ''} ${row.lastName ?? ''}`.toLowerCase();
  return words.every((word) => name.includes(word));
}

/** The first candidates that match, and the line about the rest when there are more. */
export function gateCandidateList(candidates: readonly GateStaffRow[], search: string) {
  const matching = candidates.filter((row) => matchesGateSearch(row, search));
  const left = matching.length - GATE_CANDIDATE_LIMIT;
  return {
    shown: matching.slice(0, GATE_CANDIDATE_LIMIT),
    overflow: left > 0 ? `${left} more. Type more of the name to narrow the list.` : null,
  };
}

export const gateStaffTypeLabel = (staffType: unknown) => (staffType === 'Teacher' ? 'Teacher' : 'Non-teaching staff');
