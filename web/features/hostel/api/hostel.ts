/** The hostel's server operations: its figures, the desk's lists, and the ward, room and bed changes. */
import { gql } from '@apollo/client';

export interface HostelStats {
  totalWards: number;
  totalRooms: number;
  totalCapacity: number;
  currentOccupancy: number;
  occupancyRate: number;
  openMaintenanceCount: number;
  upcomingActivities: number;
  scheduledDutiesToday: number;
}

export const GET_HOSTEL_STATS = gql`
  query GetHostelStats($schoolId: ID!) {
    hostelStats(schoolId: $schoolId) {
      totalWards
      totalRooms
      totalCapacity
      currentOccupancy
      occupancyRate
      openMaintenanceCount
      upcomingActivities
      scheduledDutiesToday
    }
  }
`;

export const CREATE_WARD = gql`
  mutation CreateWard($input: CreateWardInput!) {
    createWard(input: $input) {
      id
      name
      sex
      status
    }
  }
`;

export const CREATE_ROOM = gql`
  mutation CreateRoom($input: CreateRoomInput!) {
    createRoom(input: $input) {
      id
      roomNumber
      capacity
      status
    }
  }
`;

export const UPDATE_ROOM = gql`
  mutation UpdateRoom($input: UpdateRoomInput!) {
    updateRoom(input: $input) {
      id
      roomNumber
      floor
      capacity
      status
      notes
      images
    }
  }
`;

export const ALLOCATE_ROOM = gql`
  mutation AllocateRoom($input: AllocateRoomInput!) {
    allocateRoom(input: $input) {
      id
      status
      dateAllocated
      student {
        id
        firstName
        lastName
      }
    }
  }
`;

export const VACATE_ROOM = gql`
  mutation VacateRoom($input: VacateRoomInput!) {
    vacateRoom(input: $input) {
      id
      status
      dateVacated
    }
  }
`;

export interface DeskWard extends Record<string, unknown> {
  id: string;
  name: string;
  sex: string;
  status: string;
  totalCapacity: number;
  currentOccupancy: number;
}

export interface DeskRoom extends Record<string, unknown> {
  id: string;
  roomNumber: string;
  floor?: string | null;
  capacity: number;
  status: string;
  currentOccupancy: number;
}

export interface DeskAllocation {
  id: string;
  status: string;
  dateAllocated?: string | null;
  room?: { id: string; roomNumber?: string | null } | null;
  student?: { id: string; firstName?: string | null; lastName?: string | null; studentId?: string | null } | null;
}

export const HOSTEL_WARDS = gql`
  query HostelWards($input: WardQueryInput!) {
    wards(input: $input) {
      items {
        id
        name
        sex
        status
        totalCapacity
        currentOccupancy
      }
    }
  }
`;

export const HOSTEL_ROOMS = gql`
  query HostelRooms($input: RoomQueryInput!) {
    rooms(input: $input) {
      items {
        id
        roomNumber
        floor
        capacity
        status
        currentOccupancy
      }
    }
  }
`;

export const HOSTEL_ALLOCATIONS = gql`
  query HostelAllocations($input: RoomAllocationQueryInput!) {
    roomAllocations(input: $input) {
      items {
        id
        status
        dateAllocated
        room {
          id
          roomNumber
        }
        student {
          id
          firstName
          lastName
          studentId
        }
      }
    }
  }
`;
