/** The facility operations of the assets area: creating one, changing its profile, reading its detail. */
import { gql } from '@apollo/client';

const PROFILE = `id name description type capacity location group status isAvailable shared features images`;

export const CREATE_FACILITY = gql`
  mutation CreateFacility($input: CreateFacilityInput!) {
    createFacility(input: $input) {
      ${PROFILE}
    }
  }
`;

export const UPDATE_FACILITY_PROFILE = gql`
  mutation UpdateFacilityProfile($input: UpdateFacilityInput!) {
    updateFacility(input: $input) {
      ${PROFILE}
    }
  }
`;

export const GET_FACILITY_DETAIL = gql`
  query GetFacilityDetail($id: ID!) {
    facility(id: $id) {
      id
      name
      description
      type
      capacity
      location
      isAvailable
      status
      shared
      group
      images
      features
      createdAt
      updatedAt
      _deleted
      deletedAt
      school {
        id
        name
      }
      facilityAvailability {
        day
        availablePeriods
      }
      fixedBookings {
        day
        event
        note
        period
        timeStart
        timeEnd
        type
        class {
          id
          class {
            id
            name
            classNum
          }
        }
        teacher {
          id
          firstName
          lastName
        }
        subject {
          id
          name
        }
      }
      bookings {
        id
        title
        startDate
        endDate
        startTime
        endTime
        type
      }
    }
  }
`;

export interface FacilityAnswers {
  createFacility?: Record<string, unknown> | null;
  updateFacility?: Record<string, unknown> | null;
}
