import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitBadge, KitButton, KitPage, KitTable, KitTabs, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, humanizeEnum, useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { DELETE_TRANSPORTATION } from '../api/transport';
import {
  END_VEHICLE_ASSIGNMENT,
  SCHOOL_VEHICLES,
  VEHICLE_ASSIGNMENTS,
  activeAssignmentsInput,
  type DeskAssignment,
  type DeskVehicle,
} from '../api/staffDesk';
import { DESK_VEHICLE_TONES } from '../utils/transportRules';
import { AssignVehicleStaffDialog } from './AssignVehicleStaffDialog';
import { StaffVehicleDialog } from './StaffVehicleDialog';

type Tab = 'vehicles' | 'staff';
const TABS: ReadonlyArray<readonly [Tab, string]> = [
  ['vehicles', 'Vehicles'],
  ['staff', 'Assigned staff'],
];

type Dialog = { kind: 'vehicle'; vehicle: DeskVehicle | null } | { kind: 'assign'; vehicle: DeskVehicle } | null;

/** The transport desk of staff holding MANAGE_TRANSPORT: the school's vehicles and who works on each, on the server. */
export function StaffTransport({ role }: { role: string }) {
  const schoolId = useSchoolIdForRole(role);
  const client = useApolloClient();
  const run = useRunMutation();
  const notify = useNotify();
  const [tab, setTab] = useState<Tab>('vehicles');
  const [dialog, setDialog] = useState<Dialog>(null);
  const vehicles = useQuery<{ schoolVehicles: DeskVehicle[] }>(SCHOOL_VEHICLES, { fetchPolicy: 'network-only' });
  const assignments = useQuery<{ vehicleAssignments: { items: DeskAssignment[] } }>(VEHICLE_ASSIGNMENTS, {
    variables: { input: activeAssignmentsInput(schoolId) },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const refetch = () => {
    void vehicles.refetch().catch(() => undefined);
    if (schoolId) void assignments.refetch().catch(() => undefined);
  };

  const remove = async (vehicle: DeskVehicle) => {
    if (!(await confirmDelete(`Delete ${vehicle.name ?? ''}?`))) return;
    const data = await run<{ deleteTransportation: { success: boolean; message?: string | null } }>(
      client.mutate({ mutation: DELETE_TRANSPORTATION, variables: { id: vehicle.id } }),
    );
    if (!data) return;
    const result = 'deleteTransportation' in data ? data.deleteTransportation : null;
    // A refusal can come as an answer rather than an error: the vehicle is still there then.
    if (!result?.success) return notify('error', result?.message || 'Could not delete the vehicle.');
    notify('success', 'Vehicle deleted');
    refetch();
  };

  const endAssignment = async (assignment: DeskAssignment) => {
    if (!(await confirmDialog('Take this staff member off the vehicle?', { confirmLabel: 'Remove' }))) return;
    const done = await run(
      client.mutate({ mutation: END_VEHICLE_ASSIGNMENT, variables: { id: assignment.id } }),
      'Assignment ended',
    );
    if (done) refetch();
  };

  const vehicleColumns: Array<KitColumn<DeskVehicle>> = [
    {
      head: 'Vehicle',
      cell: (vehicle) => (
        <div>
          <strong>{vehicle.name}</strong>
          <div>{vehicle.registrationNumber}</div>
        </div>
      ),
    },
    { head: 'Seats', cell: (vehicle) => vehicle.seatingCapacity ?? '' },
    { head: 'Route', cell: (vehicle) => vehicle.route ?? '' },
    {
      head: 'Status',
      cell: (vehicle) => (
        <KitBadge tone={DESK_VEHICLE_TONES[vehicle.status ?? ''] ?? 'muted'}>{humanizeEnum(vehicle.status)}</KitBadge>
      ),
    },
    {
      head: 'Actions',
      cell: (vehicle) => (
        <>
          <KitButton kind="ghost" onClick={() => setDialog({ kind: 'assign', vehicle })}>
            Assign staff
          </KitButton>
          <KitButton kind="ghost" onClick={() => setDialog({ kind: 'vehicle', vehicle })}>
            Edit
          </KitButton>
          <KitButton kind="danger" onClick={() => void remove(vehicle)}>
            Delete
          </KitButton>
        </>
      ),
    },
  ];

  const assignmentColumns: Array<KitColumn<DeskAssignment>> = [
    { head: 'Vehicle', cell: (a) => <strong>{a.vehicle?.name || 'Vehicle'}</strong> },
    { head: 'Staff', cell: (a) => [a.staff?.firstName, a.staff?.lastName].filter(Boolean).join(' ') },
    { head: 'As', cell: (a) => humanizeEnum(a.role) },
    { head: 'Since', cell: (a) => formatDate(a.startDate) },
    {
      head: 'Actions',
      cell: (a) => (
        <KitButton kind="danger" onClick={() => void endAssignment(a)}>
          Remove
        </KitButton>
      ),
    },
  ];

  return (
    <KitPage
      title="Transport"
      hint="The school's vehicles and who works on each. Needs an internet connection."
      actions={<KitButton onClick={() => setDialog({ kind: 'vehicle', vehicle: null })}>Add a vehicle</KitButton>}
    >
      <KitTabs tabs={TABS} value={tab} onChange={setTab} />
      {tab === 'vehicles' ? (
        <KitTable
          columns={vehicleColumns}
          rows={vehicles.data?.schoolVehicles}
          state={{ loading: vehicles.loading, error: vehicles.error }}
          empty="No vehicles yet."
        />
      ) : (
        <KitTable
          columns={assignmentColumns}
          rows={assignments.data?.vehicleAssignments.items}
          state={{ loading: assignments.loading, error: assignments.error }}
          empty="Nobody is assigned to a vehicle."
        />
      )}
      {dialog?.kind === 'vehicle' && (
        <StaffVehicleDialog
          vehicle={dialog.vehicle}
          schoolId={schoolId}
          onClose={() => setDialog(null)}
          onSaved={refetch}
        />
      )}
      {dialog?.kind === 'assign' && (
        <AssignVehicleStaffDialog
          vehicle={dialog.vehicle}
          schoolId={schoolId}
          onClose={() => setDialog(null)}
          onSaved={refetch}
        />
      )}
    </KitPage>
  );
}
