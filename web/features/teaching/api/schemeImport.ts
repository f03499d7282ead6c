/** The administrator's import of a scheme of work's weeks, read from a document on this computer. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SchemeWeek } from '../utils/schemeOfWork';
import { SCHEME_OF_WORK_WEEK_FIELDS } from './schemeOfWork';

export interface SchemeImportWeekInput {
  weekNumber: number;
  topics: Array<{ strand: string | null; title: string; objective?: string }>;
}

export const APPLY_SCHEME_OF_WORK_IMPORT: TypedDocumentNode<
  { applySchemeOfWorkImport: SchemeWeek[] | null },
  { input: { schemeOfWorkId: string; weeks: SchemeImportWeekInput[] } }
> = gql`
  mutation ApplySchemeOfWorkImport($input: ApplySchemeOfWorkImportInput!) {
    applySchemeOfWorkImport(input: $input) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;
