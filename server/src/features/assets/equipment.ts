/**
 * The assets area's equipment: items and their units, the detail page with each unit's maintenance
 * logs, and maintenance logs reported on units. Items and units are also kept by MANAGE_LABORATORY
 * holders (the staff laboratory desk), the rest by the administrator alone; the school, and who
 * reported a log, always come from the token.
 */
import { assignmentPushRule, equipmentPushRule, logPushRule, unitPushRule } from './equipmentPush.js';
import { equipment, equipmentUnits, schoolEquipment } from './equipmentReads.js';
import {
  createEquipment,
  createEquipmentUnit,
  createMaintenanceLog,
  deleteEquipment,
  deleteEquipmentUnit,
  deleteMaintenanceLog,
  updateEquipment,
  updateEquipmentUnit,
  updateMaintenanceLog,
} from './equipmentWrites.js';

export const equipmentTypeDefs = `
type EquipmentProfile { id: ID!, name: String!, description: String, type: String, quantity: Int!, isGrouped: Boolean!, images: [String!]! }
type EquipmentUnitProfile {
  id: ID!, label: String, status: String!, condition: String!, isAvailable: Boolean!, location: String,
  serialNumber: String, image: String, parent: ID
}
type MaintenanceLogProfile { id: ID!, issue: String!, status: String!, dateReported: String, resolutionNote: String }
type EquipmentDetailSchool { id: ID!, name: String }
type EquipmentDetailUnit {
  id: ID!, label: String, condition: String, status: String, isAvailable: Boolean, location: String, assignedTo: JSON,
  serialNumber: String, manufacturer: String, model: String, purchaseDate: String, purchasePrice: Float,
  warrantyExpiry: String, lastUsed: String, image: String,
  "Newest first."
  maintenanceLogs: [MaintenanceLogProfile!]!
}
type EquipmentDetail {
  id: ID!, name: String, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!]!,
  createdAt: String, updatedAt: String, _deleted: Boolean, deletedAt: String, school: EquipmentDetailSchool,
  units: [EquipmentDetailUnit!]!
}
"The school is taken from the sign-in; a school named here is not used."
input CreateEquipmentInput { school: ID, name: String!, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!] }
"Only the fields sent change."
input UpdateEquipmentInput { id: ID!, name: String, description: String, type: String, quantity: Int, isGrouped: Boolean, images: [String!] }
input CreateEquipmentUnitInput {
  "Not used: the school is the sign-in's."
  school: ID,
  parent: ID!, label: String!, serialNumber: String, location: String, image: String, status: String,
  condition: String, isAvailable: Boolean
}
input UpdateEquipmentUnitInput {
  id: ID!, label: String, status: String, condition: String, location: String, serialNumber: String, image: String,
  isAvailable: Boolean
}
input MaintenanceLogRefInput { id: ID!, model: String! }
"Who reported it is the caller."
input CreateMaintenanceLogInput {
  ref: MaintenanceLogRefInput!, issue: String!, status: String, resolutionNote: String, dateReported: String
}
"Only the fields sent change; who reported it stays as it was."
input UpdateMaintenanceLogInput {
  id: ID!, ref: MaintenanceLogRefInput, issue: String, status: String, resolutionNote: String, dateReported: String
}
type DeleteMaintenanceLogResult { success: Boolean!, message: String, id: ID }
type DeleteEquipmentUnitResult { success: Boolean!, message: String, id: ID }
type DeleteEquipmentResult { id: ID!, success: Boolean!, message: String }
extend type Query {
  equipment(id: ID!): EquipmentDetail!
  "The signed-in school's equipment, by name."
  schoolEquipment: [EquipmentProfile!]!
}
extend type Mutation {
  createEquipment(input: CreateEquipmentInput!): EquipmentProfile!
  updateEquipment(input: UpdateEquipmentInput!): EquipmentProfile!
  createEquipmentUnit(input: CreateEquipmentUnitInput!): EquipmentUnitProfile!
  updateEquipmentUnit(input: UpdateEquipmentUnitInput!): EquipmentUnitProfile!
  deleteEquipmentUnit(id: ID!): DeleteEquipmentUnitResult!
  "Removes the item and every unit of it."
  deleteEquipment(id: ID!): DeleteEquipmentResult!
  createMaintenanceLog(input: CreateMaintenanceLogInput!): MaintenanceLogProfile!
  updateMaintenanceLog(input: UpdateMaintenanceLogInput!): MaintenanceLogProfile!
  deleteMaintenanceLog(id: ID!): DeleteMaintenanceLogResult!
}
`;

/** Equipment, units and maintenance logs of the assets area. */
export const equipmentModule = {
  typeDefs: equipmentTypeDefs,
  Query: { equipment, schoolEquipment, equipmentUnits },
  Mutation: {
    deleteEquipment,
    createEquipment,
    updateEquipment,
    createEquipmentUnit,
    updateEquipmentUnit,
    deleteEquipmentUnit,
    createMaintenanceLog,
    updateMaintenanceLog,
    deleteMaintenanceLog,
  },
  pushRules: {
    equipment: equipmentPushRule,
    equipment_units: unitPushRule,
    maintenance_logs: logPushRule,
    equipment_assignments: assignmentPushRule,
  },
};
