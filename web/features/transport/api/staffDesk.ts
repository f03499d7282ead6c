/** The staff transport desk's reads and its vehicle assignments; the vehicles' own changes are in `transport.ts`. */
import { gql } from '@apollo/client';

export const SCHOOL_VEHICLES = gql`
  query SchoolVehicles {
    schoolVehicles {
      id
      name
      description
      registrationNumber
      seatingCapacity
      route
      status
    }
  }
`;

export const VEHICLE_ASSIGNMENTS = gql`
  query VehicleAssignments($input: VehicleAssignmentQueryInput) {
    vehicleAssignments(input: $input) {
      items {
        id
        role
        status
        startDate
        vehicle {
          id
          name
        }
        staff {
          id
          firstName
          lastName
        }
      }
    }
  }
`;

export const CREATE_VEHICLE_ASSIGNMENT = gql`
  mutation CreateVehicleAssignment($input: CreateVehicleAssignmentInput!) {
    createVehicleAssignment(input: $input) {
      id
      role
      status
      staff {
        id
        firstName
        lastName
      }
    }
  }
`;

export const END_VEHICLE_ASSIGNMENT = gql`
  mutation EndVehicleAssignment($id: ID!) {
    endVehicleAssignment(id: $id) {
      id
      status
      endDate
    }
  }
`;

export interface DeskVehicle {
  id: string;
  name?: string | null;
  description?: string | null;
  registrationNumber?: string | null;
  seatingCapacity?: number | null;
  route?: string | null;
  status?: string | null;
  [field: string]: unknown;
}

export interface DeskAssignment {
  id: string;
  role: string;
  status: string;
  startDate?: string | null;
  vehicle?: { id: string; name?: string | null } | null;
  staff?: { id: string; firstName?: string | null; lastName?: string | null } | null;
  [field: string]: unknown;
}

/** The variables of the "Assigned staff" list: the school's current assignments. */
export const activeAssignmentsInput = (schoolId: string | undefined) => ({
  school: schoolId,
  status: 'ACTIVE',
  limit: 300,
});
