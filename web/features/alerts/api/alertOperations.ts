/** The early-warning operations: access, the list with its summary, one alert, its handling, the check and settings. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { AlertAccess, AlertRule, AlertSettingsAnswer, AlertStatus, AlertSummary, SchoolAlert } from '../types';

export const MY_SCHOOL_ALERT_ACCESS: TypedDocumentNode<{ mySchoolAlertAccess: AlertAccess }> = gql`
  query MySchoolAlertAccess {
    mySchoolAlertAccess {
      canSeeAcademic
      canSeeStaffing
      canSeeFinance
      canManage
    }
  }
`;

const SUMMARY_FIELDS = 'open high medium low lastRunAt';

export const SCHOOL_ALERTS: TypedDocumentNode<
  { schoolAlerts: SchoolAlert[]; schoolAlertSummary: AlertSummary },
  { status: AlertStatus[]; rule: AlertRule | null }
> = gql`
  query SchoolAlerts($status: [SchoolAlertStatus!], $rule: SchoolAlertRule) {
    schoolAlerts(status: $status, rule: $rule) {
      id
      rule
      ruleLabel
      howWorkedOut
      audience
      severity
      status
      title
      summary
      subject { kind id label }
      evidence { label value }
      series { title labels data unit }
      table { columns rows }
      explanations { text basis }
      dataNotes
      actions { text target { kind id } }
      firstDetectedAt
      lastSeenAt
      resolvedAt
      handledAt
      handledByName
      note
      healthReportIssues { reportId year month label rank title }
    }
    schoolAlertSummary { ${SUMMARY_FIELDS} }
  }
`;

export const SCHOOL_ALERT: TypedDocumentNode<
  { schoolAlert: { id: string; status: AlertStatus } | null },
  { id: string }
> = gql`
  query SchoolAlert($id: ID!) {
    schoolAlert(id: $id) {
      id
      status
    }
  }
`;

type Handled = { id: string; status: AlertStatus };

export const ACKNOWLEDGE_SCHOOL_ALERT: TypedDocumentNode<{ acknowledgeSchoolAlert: Handled }, { id: string }> = gql`
  mutation AcknowledgeSchoolAlert($id: ID!, $note: String) {
    acknowledgeSchoolAlert(id: $id, note: $note) {
      id
      status
    }
  }
`;

export const DISMISS_SCHOOL_ALERT: TypedDocumentNode<
  { dismissSchoolAlert: Handled },
  { id: string; note: string | null }
> = gql`
  mutation DismissSchoolAlert($id: ID!, $note: String) {
    dismissSchoolAlert(id: $id, note: $note) {
      id
      status
    }
  }
`;

export const REOPEN_SCHOOL_ALERT: TypedDocumentNode<{ reopenSchoolAlert: Handled }, { id: string }> = gql`
  mutation ReopenSchoolAlert($id: ID!) {
    reopenSchoolAlert(id: $id) {
      id
      status
    }
  }
`;

export const RUN_SCHOOL_ALERTS_NOW: TypedDocumentNode<{ runSchoolAlertsNow: AlertSummary }> = gql`
  mutation RunSchoolAlertsNow {
    runSchoolAlertsNow { ${SUMMARY_FIELDS} }
  }
`;

const SETTINGS_FIELDS = 'enabled lastRunAt rules { rule label description howWorkedOut enabled }';

export const SCHOOL_ALERT_SETTINGS: TypedDocumentNode<{ schoolAlertSettings: AlertSettingsAnswer }> = gql`
  query SchoolAlertSettings {
    schoolAlertSettings { ${SETTINGS_FIELDS} }
  }
`;

export const UPDATE_SCHOOL_ALERT_SETTINGS: TypedDocumentNode<
  { updateSchoolAlertSettings: AlertSettingsAnswer },
  { enabled?: boolean; disabledRules?: AlertRule[] }
> = gql`
  mutation UpdateSchoolAlertSettings($enabled: Boolean, $disabledRules: [SchoolAlertRule!]) {
    updateSchoolAlertSettings(enabled: $enabled, disabledRules: $disabledRules) { ${SETTINGS_FIELDS} }
  }
`;
