/** Reading and filling the scheme of work of the week a teacher writes a note for. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { FillSchemeResult, SchemeFillStatus, SchemeFillText } from '../types';

const SCHEME_FILL_STATUS = gql`
  fragment SchemeFillStatusFields on SchemeFillStatus {
    schemeId
    status
    editable
    note
    totalWeeks
    weeks {
      weekNumber
      topicTitle
      objective
      needsTopic
      needsObjective
      editable
    }
  }
`;

export const SCHEME_WEEKS_TO_FILL: TypedDocumentNode<
  { schemeWeeksToFill: SchemeFillStatus | null },
  { subject: string; classGrade: number; term: string }
> = gql`
  query SchemeWeeksToFill($subject: ID!, $classGrade: Int!, $term: ID!) {
    schemeWeeksToFill(subject: $subject, classGrade: $classGrade, term: $term) {
      ...SchemeFillStatusFields
    }
  }
  ${SCHEME_FILL_STATUS}
`;

export interface FillSchemeWeeksInput {
  subject: string;
  classGrade: number;
  term: string;
  weeks: SchemeFillText[];
}

export const FILL_SCHEME_WEEKS: TypedDocumentNode<
  { fillSchemeWeeks: FillSchemeResult | null },
  { input: FillSchemeWeeksInput }
> = gql`
  mutation FillSchemeWeeks($input: FillSchemeWeeksInput!) {
    fillSchemeWeeks(input: $input) {
      filled
      skipped {
        weekNumber
        reason
      }
      status {
        ...SchemeFillStatusFields
      }
    }
  }
  ${SCHEME_FILL_STATUS}
`;
