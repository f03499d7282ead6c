import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { Link } from 'react-router-dom';
import { formatPersonName } from '@/core/format/personName';
import { KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { GATE_STAFF, SET_GATE_OFFICER } from '../api/attendanceReports';
import { gateCandidateList, gateGroups, gateStaffTypeLabel, type GateStaffRow } from '../utils/gateOfficers';

export type GateNotify = (result: 'success' | 'error', message: string) => void;

/** Which staff may scan students' ID cards at the gate; the host gives it its notifier. */
export function GateOfficersPanel({ notify }: { notify: GateNotify }) {
  const query = useQuery<{ gateStaff: GateStaffRow[] }>(GATE_STAFF, { fetchPolicy: 'cache-and-network' });
  const [setOfficer] = useMutation(SET_GATE_OFFICER);
  const [search, setSearch] = useState('');
  const [busy, setBusy] = useState(false);
  const rows = query.data?.gateStaff ?? [];
  const { officers, onDutyOnly, candidates } = gateGroups(rows);
  const { shown, overflow } = gateCandidateList(candidates, search);

  const change = async (staffId: string, enabled: boolean) => {
    setBusy(true);
    try {
      await setOfficer({ variables: { staffId, enabled } });
      await query.refetch();
      if (enabled) setSearch('');
      notify(
        'success',
        enabled
          ? 'Done. They will see Gate in the staff app the next time they open it.'
          : 'They can no longer scan at the gate.',
      );
    } catch (error) {
      notify('error', (error as Error)?.message || 'Could not save.');
    } finally {
      setBusy(false);
    }
  };

  return (
    <section aria-label="Gate officers">
      <h2>Gate officers</h2>
      <p>
        Staff who may scan ID cards at the gate with the staff app. Security guards are added automatically. To let
        someone scan only while they are on a duty, tick “Scan ID cards at the gate” on the weekly duty in Staff →
        Duties. You can always scan from the admin app yourself.
      </p>
      {query.error && <p role="alert">{query.error.message}</p>}
      {query.loading && rows.length === 0 && <p>Loading…</p>}
      {!query.loading && officers.length === 0 && onDutyOnly.length === 0 && <p>Nobody yet.</p>}
      <ul aria-label="Current gate officers">
        {onDutyOnly.map((row) => (
          <li key={row.id}>{formatPersonName(row)} while on their weekly duty</li>
        ))}
        {officers.map((row) => (
          <li key={row.id}>
            {formatPersonName(row)}{' '}
            <KitButton kind="ghost" disabled={busy} onClick={() => change(row.id, false)}>
              Remove
            </KitButton>
          </li>
        ))}
      </ul>
      <KitField label="Add a gate officer">
        <KitInput placeholder="Search staff by name" value={search} onChange={(e) => setSearch(e.target.value)} />
      </KitField>
      <ul aria-label="Staff who can be made gate officers">
        {shown.map((row) => (
          <li key={row.id}>
            {formatPersonName(row)} {gateStaffTypeLabel(row.staffType)}{' '}
            <KitButton disabled={busy} onClick={() => change(row.id, true)}>
              Make gate officer
            </KitButton>
          </li>
        ))}
      </ul>
      {overflow && <p>{overflow}</p>}
      {!query.loading && shown.length === 0 && (
        <p>
          {search.trim()
            ? 'No approved staff member matches that name.'
            : 'Every approved staff member is already a gate officer.'}
        </p>
      )}
      <p>
        Only approved, active staff are listed, because nobody else can sign in to the staff app. Someone missing?{' '}
        <Link to="/admin/staff/teachers/pending">Check staff awaiting approval</Link>.
      </p>
    </section>
  );
}
