import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SchoolGradeLevel } from '@qen/contract';

export type { SchoolGradeLevel };

export const SCHOOL_GRADE_LEVELS: TypedDocumentNode<{ schoolGradeLevels: SchoolGradeLevel[] }> = gql`
  query SchoolGradeLevels {
    schoolGradeLevels {
      index
      className
      gradeLevel
      automatic
      corrected
    }
  }
`;

/** `levels` holds one entry per row in row order: null for the automatic level. */
export const SET_SCHOOL_GRADE_LEVELS: TypedDocumentNode<
  { setSchoolGradeLevels: SchoolGradeLevel[] },
  { levels: Array<number | null> }
> = gql`
  mutation SetSchoolGradeLevels($levels: [Int]!) {
    setSchoolGradeLevels(levels: $levels) {
      index
      className
      gradeLevel
      automatic
      corrected
    }
  }
`;
