import { gql, type TypedDocumentNode } from '@apollo/client';

export interface ResultsQualityAnswer {
  classSectionId: string;
  termId: string;
  students: number;
  subjects: Array<{ subjectId: string; name: string | null; average: number | null; students: number }>;
  blocking: number;
  warnings: number;
  advice: number;
  /** The findings as the exams' findings list shows them. */
  findings: Array<{
    key: string;
    code?: string | null;
    severity: string;
    title: string;
    detail?: string | null;
    studentId?: string | null;
    subjectId?: string | null;
    checked?: boolean | null;
    checkedByName?: string | null;
    checkedAt?: string | null;
    checkNote?: string | null;
  }>;
  note: string | null;
  overrideNote: string | null;
}

export const RESULTS_QUALITY: TypedDocumentNode<
  { resultsQuality: ResultsQualityAnswer },
  { term: string; classSection: string }
> = gql`
  query ResultsQuality($term: ID!, $classSection: ID!) {
    resultsQuality(term: $term, classSection: $classSection) {
      classSectionId
      termId
      students
      subjects {
        subjectId
        name
        average
        students
      }
      blocking
      warnings
      advice
      findings {
        key
        code
        severity
        title
        detail
        questionId
        studentId
        subjectId
        checked
        checkedByName
        checkedAt
        checkNote
      }
      note
      overrideNote
    }
  }
`;

export const MY_ASSESSMENT_QUALITY_ACCESS: TypedDocumentNode<
  { myAssessmentQualityAccess: { enabled: boolean; isLead: boolean } },
  Record<string, never>
> = gql`
  query MyAssessmentQualityAccess {
    myAssessmentQualityAccess {
      enabled
      isLead
    }
  }
`;
