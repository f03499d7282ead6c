/** The maintenance page's changes to a log; logs are created through `CREATE_MAINTENANCE_LOG` (equipment.ts). */
import { gql } from '@apollo/client';

export const UPDATE_MAINTENANCE_LOG = gql`
  mutation UpdateMaintenanceLog($input: UpdateMaintenanceLogInput!) {
    updateMaintenanceLog(input: $input) {
      id
      issue
      status
      dateReported
      resolutionNote
    }
  }
`;

export const DELETE_MAINTENANCE_LOG = gql`
  mutation DeleteMaintenanceLog($id: ID!) {
    deleteMaintenanceLog(id: $id) {
      success
      message
      id
    }
  }
`;

export interface MaintenanceLogAnswer {
  id: string;
  issue: string;
  status: string;
  dateReported: string | null;
  resolutionNote: string | null;
}
