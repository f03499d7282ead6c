import { gql, type TypedDocumentNode } from '@apollo/client';
import type { TimetableDay } from '../utils/week';

/** One category's week as the server answers a save; the record itself arrives through the sync. */
export interface SavedConstraint {
  category: string;
  constraints: TimetableDay[];
  createdAt?: string;
  updatedAt?: string;
}

const FIELDS = `
  category
  constraints {
    day
    periods {
      events {
        event
        facility {
          id
        }
        note
        subject {
          id
        }
        teacher {
          id
        }
      }
      fixed
      name
      number
      timeStart
      timeEnd
    }
  }
  createdAt
  updatedAt
`;

export const MODIFY_TIMETABLE_CONSTRAINT: TypedDocumentNode<
  { modifyTimetableConstraint: SavedConstraint },
  { input: { school: string; category: string; constraints: TimetableDay[]; enforce: boolean } }
> = gql`
  mutation ModifyTimetableConstraint($input: TimetableConstraintInput!) {
    modifyTimetableConstraint(input: $input) {
      ${FIELDS}
    }
  }
`;

export const MODIFY_TIMETABLE_CONSTRAINTS: TypedDocumentNode<
  { modifyTimetableConstraints: SavedConstraint[] },
  {
    input: {
      school: string;
      enforce: boolean;
      constraints: Array<{ category: string; constraints: TimetableDay[] }>;
    };
  }
> = gql`
  mutation ModifyTimetableConstraints($input: TimetableConstraintsInput!) {
    modifyTimetableConstraints(input: $input) {
      ${FIELDS}
    }
  }
`;
