/** The equipment operations of the assets area: items, their units, the detail, and issues reported on units. */
import { gql } from '@apollo/client';

const PROFILE = `id name description type quantity isGrouped images`;

export const CREATE_EQUIPMENT = gql`
  mutation CreateEquipment($input: CreateEquipmentInput!) {
    createEquipment(input: $input) {
      ${PROFILE}
    }
  }
`;

export const UPDATE_EQUIPMENT_PROFILE = gql`
  mutation UpdateEquipmentProfile($input: UpdateEquipmentInput!) {
    updateEquipment(input: $input) {
      ${PROFILE}
    }
  }
`;

/** The new-equipment page's initial units: only the id is read, the unit arrives with the next pull. */
export const CREATE_EQUIPMENT_UNIT_SEED = gql`
  mutation CreateEquipmentUnitSeed($input: CreateEquipmentUnitInput!) {
    createEquipmentUnit(input: $input) {
      id
    }
  }
`;

export const CREATE_EQUIPMENT_UNIT = gql`
  mutation CreateEquipmentUnit($input: CreateEquipmentUnitInput!) {
    createEquipmentUnit(input: $input) {
      id
      label
      status
      condition
      image
    }
  }
`;

export const UPDATE_EQUIPMENT_UNIT = gql`
  mutation UpdateEquipmentUnit($input: UpdateEquipmentUnitInput!) {
    updateEquipmentUnit(input: $input) {
      id
      label
      status
      condition
      isAvailable
      location
      serialNumber
      image
    }
  }
`;

export const DELETE_EQUIPMENT_UNIT = gql`
  mutation DeleteEquipmentUnit($id: ID!) {
    deleteEquipmentUnit(id: $id) {
      success
      message
    }
  }
`;

export const CREATE_MAINTENANCE_LOG = gql`
  mutation CreateMaintenanceLog($input: CreateMaintenanceLogInput!) {
    createMaintenanceLog(input: $input) {
      id
      issue
      status
      dateReported
      resolutionNote
    }
  }
`;

export const GET_EQUIPMENT_DETAIL = gql`
  query GetEquipmentDetail($id: ID!) {
    equipment(id: $id) {
      id
      name
      description
      type
      quantity
      isGrouped
      images
      createdAt
      updatedAt
      _deleted
      deletedAt
      school {
        id
        name
      }
      units {
        id
        label
        condition
        status
        isAvailable
        location
        assignedTo
        serialNumber
        manufacturer
        model
        purchaseDate
        purchasePrice
        warrantyExpiry
        lastUsed
        maintenanceLogs {
          id
          issue
          status
          dateReported
          resolutionNote
        }
      }
    }
  }
`;

export interface EquipmentAnswers {
  createEquipment?: Record<string, unknown> | null;
  updateEquipment?: Record<string, unknown> | null;
  createEquipmentUnit?: Record<string, unknown> | null;
  updateEquipmentUnit?: Record<string, unknown> | null;
  createMaintenanceLog?: Record<string, unknown> | null;
}
