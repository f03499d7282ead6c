import { gql, type TypedDocumentNode } from '@apollo/client';

/** What the save answers of the school's report preferences. */
export interface SavedReportPreferences {
  id: string;
  reportPreferences: Record<string, unknown> | null;
}

/** Stores the school's whole `reportPreferences`, as the report settings build it. */
export const REPORT_PREFERENCES_SETUP: TypedDocumentNode<
  { reportPreferencesSetup: SavedReportPreferences | null },
  { input: { id: string; reportPreferences: Record<string, unknown> } }
> = gql`
  mutation ReportPreferencesSetup($input: ReportPreferencesSetup!) {
    reportPreferencesSetup(input: $input) {
      id
      reportPreferences {
        analyticsSettings {
          showToStudents
          showClassComparison
          showTrends
          showStatistics
        }
        disciplinarySettings {
          showToStudents
          showToParents
        }
        reportCardSettings {
          showReportCardTitle
          showReportCardDate
          showWatermark
          reportCardTitle
          style
        }
      }
    }
  }
`;
