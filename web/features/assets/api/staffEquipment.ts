/** The staff laboratory desk's operations: the school's equipment and its units, on the server only. */
import { gql } from '@apollo/client';

export const SCHOOL_EQUIPMENT = gql`
  query SchoolEquipment {
    schoolEquipment {
      id
      name
      description
      quantity
    }
  }
`;

export const EQUIPMENT_UNITS_OF = gql`
  query EquipmentUnitsOf($input: EquipmentUnitQueryInput!) {
    equipmentUnits(input: $input) {
      items {
        id
        label
        serialNumber
        location
        status
        condition
      }
    }
  }
`;

export const CREATE_EQUIPMENT_ITEM = gql`
  mutation CreateEquipmentItem($input: CreateEquipmentInput!) {
    createEquipment(input: $input) {
      id
    }
  }
`;

export const UPDATE_EQUIPMENT_ITEM = gql`
  mutation UpdateEquipmentItem($input: UpdateEquipmentInput!) {
    updateEquipment(input: $input) {
      id
    }
  }
`;

export const DELETE_EQUIPMENT_ITEM = gql`
  mutation DeleteEquipmentItem($id: ID!) {
    deleteEquipment(id: $id) {
      id
    }
  }
`;

export const CREATE_EQUIPMENT_UNIT_ITEM = gql`
  mutation CreateEquipmentUnitItem($input: CreateEquipmentUnitInput!) {
    createEquipmentUnit(input: $input) {
      id
    }
  }
`;

export const UPDATE_EQUIPMENT_UNIT_ITEM = gql`
  mutation UpdateEquipmentUnitItem($input: UpdateEquipmentUnitInput!) {
    updateEquipmentUnit(input: $input) {
      id
    }
  }
`;

export interface DeskEquipment {
  id: string;
  name: string;
  description?: string | null;
  quantity?: number | null;
  [field: string]: unknown;
}

export interface DeskUnit {
  id: string;
  label?: string | null;
  serialNumber?: string | null;
  location?: string | null;
  status?: string | null;
  condition?: string | null;
  [field: string]: unknown;
}
