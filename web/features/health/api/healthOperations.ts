/** The health report's server operations. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { HealthReportAccess, HealthReportAction, HealthReportSettings, SchoolHealthReport } from '../types';

const REPORT_FIELDS = gql`
  fragment SchoolHealthReportFields on SchoolHealthReport {
    id
    school
    year
    month
    periodStart
    periodEnd
    attendanceTrend {
      currentRate
      previousRate
      delta
    }
    riskDistribution {
      high
      medium
      low
      total
    }
    academicTrend {
      currentAverage
      previousAverage
      delta
    }
    disciplinaryTrend {
      currentCount
      previousCount
      delta
    }
    staffPunctuality {
      onTimeRate
      lateCount
      totalRecords
      byStaff {
        staff
        name
        lateCount
        totalRecords
        onTimeRate
      }
    }
    transportUtilization {
      studentsUsingTransport
      totalSeatingCapacity
      utilizationRate
    }
    hostelOccupancy {
      occupiedCount
      totalCapacity
      occupancyRate
    }
    generatedAt
    emailedAt
    version
    provisional
    groups {
      key
      title
    }
    indicators {
      key
      group
      label
      unit
      direction
      value
      period {
        kind
        label
      }
      baseline {
        kind
        label
        value
        delta
      }
      completeness {
        level
        percent
        note
      }
      breakdown {
        label
        value
      }
    }
    issues {
      key
      group
      rank
      indicatorKey
      unit
      records
      title
      why
      evidence
      suggestedAction
      goalFrom
      goalTo
    }
    followUp {
      actionId
      issueKey
      group
      title
      ownerName
      status
      outcome
      label
      unit
      from
      goal
      to
      verdict
      goalMet
      text
    }
    dataNotes
  }
`;

const ACTION_FIELDS = gql`
  fragment HealthReportActionFields on HealthReportAction {
    id
    year
    month
    reviewYear
    reviewMonth
    carriedMonths
    issueKey
    group
    unit
    title
    detail
    ownerId
    ownerName
    dueAt
    status
    overdue
    outcome
    closedAt
    closedByName
    goalFrom
    goalTo
    resultValue
    resultVerdict
    mine
    canEdit
    canClose
    canReopen
  }
`;

export const GET_SCHOOL_HEALTH_REPORT: TypedDocumentNode<
  { schoolHealthReport: SchoolHealthReport | null },
  { year: number; month: number }
> = gql`
  query GetSchoolHealthReport($year: Int!, $month: Int!) {
    schoolHealthReport(year: $year, month: $month) {
      ...SchoolHealthReportFields
      issues {
        key
        relatedAlerts {
          id
          title
          severity
          status
          ruleLabel
          firstDetectedAt
          resolvedAt
        }
      }
    }
  }
  ${REPORT_FIELDS}
`;

export const GET_SCHOOL_HEALTH_REPORT_HISTORY: TypedDocumentNode<
  { schoolHealthReportHistory: SchoolHealthReport[] },
  { limit: number }
> = gql`
  query GetSchoolHealthReportHistory($limit: Int) {
    schoolHealthReportHistory(limit: $limit) {
      ...SchoolHealthReportFields
    }
  }
  ${REPORT_FIELDS}
`;

export const UPDATE_HEALTH_REPORT_SETTINGS: TypedDocumentNode<
  { updateHealthReportSettings: HealthReportSettings },
  HealthReportSettings
> = gql`
  mutation UpdateHealthReportSettings(
    $enabled: Boolean!
    $dayOfMonth: Int!
    $time: String!
    $includeStaffNames: Boolean!
  ) {
    updateHealthReportSettings(
      enabled: $enabled
      dayOfMonth: $dayOfMonth
      time: $time
      includeStaffNames: $includeStaffNames
    ) {
      enabled
      dayOfMonth
      time
      includeStaffNames
    }
  }
`;

export const TRIGGER_SCHOOL_HEALTH_REPORT_NOW: TypedDocumentNode<
  { triggerSchoolHealthReportNow: SchoolHealthReport },
  Record<string, never>
> = gql`
  mutation TriggerSchoolHealthReportNow {
    triggerSchoolHealthReportNow {
      ...SchoolHealthReportFields
    }
  }
  ${REPORT_FIELDS}
`;

export const MY_HEALTH_REPORT_ACCESS: TypedDocumentNode<{ myHealthReportAccess: HealthReportAccess }> = gql`
  query MyHealthReportAccess {
    myHealthReportAccess {
      isAdmin
      seesReport
      seesFinance
      myOpenActions
    }
  }
`;

export interface ActionsFilter {
  year?: number;
  month?: number;
  mine?: boolean;
  status?: string[];
}

export const HEALTH_REPORT_ACTIONS: TypedDocumentNode<{ healthReportActions: HealthReportAction[] }, ActionsFilter> =
  gql`
    query HealthReportActions($year: Int, $month: Int, $mine: Boolean, $status: [String!]) {
      healthReportActions(year: $year, month: $month, mine: $mine, status: $status) {
        ...HealthReportActionFields
      }
    }
    ${ACTION_FIELDS}
  `;

export const HEALTH_REPORT_PEOPLE: TypedDocumentNode<{ healthReportPeople: Array<{ id: string; name: string }> }> = gql`
  query HealthReportPeople {
    healthReportPeople {
      id
      name
    }
  }
`;

export interface HealthReportActionInput {
  id: string;
  title?: string;
  ownerId?: string;
  dueAt?: string;
}

export const SAVE_HEALTH_REPORT_ACTION: TypedDocumentNode<
  { saveHealthReportAction: HealthReportAction },
  { input: HealthReportActionInput }
> = gql`
  mutation SaveHealthReportAction($input: HealthReportActionInput!) {
    saveHealthReportAction(input: $input) {
      ...HealthReportActionFields
    }
  }
  ${ACTION_FIELDS}
`;

export const CLOSE_HEALTH_REPORT_ACTION: TypedDocumentNode<
  { closeHealthReportAction: HealthReportAction },
  { id: string; status: 'DONE' | 'DROPPED'; outcome: string | null }
> = gql`
  mutation CloseHealthReportAction($id: ID!, $status: String!, $outcome: String) {
    closeHealthReportAction(id: $id, status: $status, outcome: $outcome) {
      ...HealthReportActionFields
    }
  }
  ${ACTION_FIELDS}
`;

export const REOPEN_HEALTH_REPORT_ACTION: TypedDocumentNode<
  { reopenHealthReportAction: HealthReportAction },
  { id: string }
> = gql`
  mutation ReopenHealthReportAction($id: ID!) {
    reopenHealthReportAction(id: $id) {
      ...HealthReportActionFields
    }
  }
  ${ACTION_FIELDS}
`;

export const GENERATE_SCHOOL_HEALTH_REPORT_PDF: TypedDocumentNode<
  { generateSchoolHealthReportPdf: { base64: string; filename: string } },
  { year: number; month: number }
> = gql`
  mutation GenerateSchoolHealthReportPdf($year: Int!, $month: Int!) {
    generateSchoolHealthReportPdf(year: $year, month: $month) {
      base64
      filename
    }
  }
`;
