import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { formatPersonName } from '@/core/format/personName';
import { KitPage, KitTabs } from '@/core/ui/compact/kit';
import { GET_SCHOOL_MOVEMENT_LOGS } from '../api/movements';
import { MOVEMENT_REQUEST_STATUS_LABELS, isTeacherStaffType, movementEvent } from '../utils/movements';
import { MovementApprovals } from './MovementApprovals';
import { listState, timeAndDistance, type Rec } from './movementListParts';

type StaffFilter = 'ALL' | 'TEACHERS' | 'NON_TEACHING';

/** The administrator's log of every staff movement, with the approvals tab. */
export function StaffMovementLog() {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const [tab, setTab] = useState<'movements' | 'approvals'>('movements');
  const [filter, setFilter] = useState<StaffFilter>('ALL');
  const logs = useQuery(GET_SCHOOL_MOVEMENT_LOGS, {
    variables: { input: { school: schoolId, limit: 200, page: 1, sortOrder: 'DESC' } },
    skip: !schoolId || tab !== 'movements',
    fetchPolicy: 'cache-and-network',
  });
  const entries: Rec[] = (logs.data?.getSchoolMovementLogs?.items ?? []).filter(
    (e: Rec) => filter === 'ALL' || (filter === 'TEACHERS') === isTeacherStaffType(e.staff?.staffType),
  );
  return (
    <KitPage
      title="Staff Movement Log"
      hint="Geofence entries recorded across the school, and staff requests to leave or to have a movement approved"
    >
      <KitTabs
        tabs={[
          ['movements', 'Movements'],
          ['approvals', 'Approvals'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'approvals' ? (
        <MovementApprovals />
      ) : (
        <>
          <KitTabs
            tabs={[
              ['ALL', 'All Staff'],
              ['TEACHERS', 'Teachers'],
              ['NON_TEACHING', 'Non-Teaching Staff'],
            ]}
            value={filter}
            onChange={setFilter}
          />
          {listState(logs, entries.length > 0, "Couldn't load.") ??
            (entries.length === 0 ? (
              <p>No movement log entries yet</p>
            ) : (
              <ul aria-label="Staff movements">
                {entries.map((entry) => (
                  <li key={entry.id}>
                    <strong>
                      {formatPersonName(entry.staff)} — {movementEvent(entry.eventType).admin}
                    </strong>
                    <div>
                      {isTeacherStaffType(entry.staff?.staffType) ? 'Teacher' : 'Non-Teaching Staff'} ·{' '}
                      {timeAndDistance(entry)}
                    </div>
                    {entry.excuseReason && <div>Reason: {entry.excuseReason}</div>}
                    {entry.approvalRequest && (
                      <div>
                        {entry.approvalRequest.kind === 'PLANNED' ? 'Asked beforehand · ' : 'Approval asked · '}
                        {MOVEMENT_REQUEST_STATUS_LABELS[entry.approvalRequest.status] ?? entry.approvalRequest.status}
                      </div>
                    )}
                  </li>
                ))}
              </ul>
            ))}
        </>
      )}
    </KitPage>
  );
}
