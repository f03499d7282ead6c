/** The transport area's operations: the fleet's figures and the administrator's vehicles. */
import { gql } from '@apollo/client';
import type { TransportStats } from '../utils/transportRules';

export const GET_TRANSPORT_STATS = gql`
  query GetTransportStats($schoolId: ID!, $startDate: String, $endDate: String) {
    transportStats(schoolId: $schoolId, startDate: $startDate, endDate: $endDate) {
      totalVehicles
      availableVehicles
      inServiceVehicles
      underMaintenanceVehicles
      activeTrips
      completedTripsInRange
      totalFuelUsedInRange
      totalDistanceInRange
    }
  }
`;

export type TransportStatsAnswer = { transportStats: TransportStats };

const TRANSPORTATION_FIELDS = `id name description registrationNumber seatingCapacity route status lastInspectionDate odometerReading`;

export const CREATE_TRANSPORTATION = gql`
  mutation CreateTransportation($input: CreateTransportationInput!) {
    createTransportation(input: $input) {
      ${TRANSPORTATION_FIELDS}
    }
  }
`;

export const UPDATE_TRANSPORTATION = gql`
  mutation UpdateTransportation($input: UpdateTransportationInput!) {
    updateTransportation(input: $input) {
      ${TRANSPORTATION_FIELDS}
    }
  }
`;

export const DELETE_TRANSPORTATION = gql`
  mutation DeleteTransportation($id: ID!) {
    deleteTransportation(id: $id) {
      success
      message
    }
  }
`;

export interface TransportationAnswer {
  id: string;
  name: string | null;
  description: string | null;
  registrationNumber: string | null;
  seatingCapacity: number | null;
  route: string | null;
  status: string | null;
  lastInspectionDate: string | null;
  odometerReading: number | null;
}
