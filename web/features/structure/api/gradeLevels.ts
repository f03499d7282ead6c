import { gql, type TypedDocumentNode } from '@apollo/client';

/** One class level of the school with the common grade level (0 to 12) it counts as. */
export interface SchoolGradeLevel {
  index: number;
  className: string;
  gradeLevel: number;
  automatic: number;
  corrected: boolean;
}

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
