import { gql, type TypedDocumentNode } from '@apollo/client';
import type { ServerSection } from '../utils/normaliseOnlineSection';

/** Every field of a section the server works out, as the section display reads them. */
export const ANALYTICS_SECTION_FIELDS = gql`
  fragment AnalyticsSectionFields on AnalyticsSection {
    key
    title
    note
    tiles {
      label
      value
      hint
      tone
      detail
    }
    bests {
      label
      name
      value
      tone
      studentId
      teacherId
      staffId
    }
    charts {
      type
      title
      labels
      series {
        label
        data
      }
    }
    details {
      key
      title
      columns {
        key
        label
        align
      }
      rows
    }
  }
`;

/** The administrator's server-only sections for the filter (null for all). */
export const SCHOOL_ANALYTICS_ONLINE: TypedDocumentNode<
  { schoolAnalyticsOnline: ServerSection[] },
  { sessionId: string | null; termId: string | null; exclude: string[] }
> = gql`
  query SchoolAnalyticsOnline($sessionId: ID, $termId: ID, $exclude: [String!]) {
    schoolAnalyticsOnline(sessionId: $sessionId, termId: $termId, exclude: $exclude) {
      ...AnalyticsSectionFields
    }
  }
  ${ANALYTICS_SECTION_FIELDS}
`;

export type AnalyticsPeriod = 'CURRENT_TERM' | 'CURRENT_SESSION' | 'ALL';

export const ANALYTICS_PERIODS: ReadonlyArray<[AnalyticsPeriod, string]> = [
  ['CURRENT_TERM', 'This term'],
  ['CURRENT_SESSION', 'This session'],
  ['ALL', 'All time'],
];

/** The signed-in staff member's own sections for a period. */
export const MY_STAFF_ANALYTICS: TypedDocumentNode<
  { myStaffAnalytics: { periodLabel: string | null; sections: ServerSection[] } },
  { period: AnalyticsPeriod }
> = gql`
  query MyStaffAnalytics($period: AnalyticsPeriod) {
    myStaffAnalytics(period: $period) {
      periodLabel
      sections {
        ...AnalyticsSectionFields
      }
    }
  }
  ${ANALYTICS_SECTION_FIELDS}
`;
