/** One class level of a school with the common grade level (0 to 12) it counts as. */
export interface SchoolGradeLevel {
  index: number;
  className: string;
  gradeLevel: number;
  /** The level worked out from the class name. */
  automatic: number;
  /** True when the administrator set the level by hand. */
  corrected: boolean;
}
