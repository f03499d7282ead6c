import { gql, type TypedDocumentNode } from '@apollo/client';
import type { AvailabilityWindow } from '../utils/windows';

interface WindowsInput {
  restricted: boolean;
  windows: AvailabilityWindow[];
}

export interface TeacherAvailabilityAnswer {
  teacher: string;
  restricted: boolean;
  windows: AvailabilityWindow[];
}

export interface FacilityAvailabilityAnswer {
  id: string;
  name?: string | null;
  restricted: boolean;
  windows: AvailabilityWindow[];
}

/** The answer carries no id of the availability record; the record itself arrives with the next pull. */
export const SET_TEACHER_AVAILABILITY: TypedDocumentNode<
  { setTeacherAvailability: TeacherAvailabilityAnswer },
  { input: WindowsInput & { teacher: string } }
> = gql`
  fragment TeacherAvailabilityFields on TeacherAvailabilityTimes {
    teacher
    restricted
    windows {
      day
      start
      end
    }
    lessonsOutside {
      timetable
      classLabel
      subjectName
      day
      period
      start
      end
    }
  }
  mutation SetTeacherAvailability($input: SetTeacherAvailabilityInput!) {
    setTeacherAvailability(input: $input) {
      ...TeacherAvailabilityFields
    }
  }
`;

export const SET_FACILITY_AVAILABILITY: TypedDocumentNode<
  { setFacilityAvailability: FacilityAvailabilityAnswer },
  { input: WindowsInput & { id: string } }
> = gql`
  fragment FacilityAvailabilityFields on FacilityAvailability {
    id
    name
    location
    capacity
    status
    restricted
    windows {
      day
      start
      end
    }
  }
  mutation SetFacilityAvailability($input: SetFacilityAvailabilityInput!) {
    setFacilityAvailability(input: $input) {
      ...FacilityAvailabilityFields
    }
  }
`;
