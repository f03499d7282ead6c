/** Synced stores: payments, bills, expenses, scholarships, facilities and equipment. */
import type { StoreDescription } from './storeDescription.js';

export const FINANCE_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  // Completes the server contract; the page does not sync it.
  {
    name: 'assets',
    type: 'Asset',
    selection: '_deleted, deletedAt, id, createdAt, updatedAt, name, school {id}',
    admin: { place: 660, pull: 'Asset', push: 'Asset', serverOnly: true },
  },
  {
    name: 'payments',
    type: 'Payment',
    sealedFor: ['admin'],
    fields: { feeBreakdown: { kind: 'json', sealed: true }, recordedBy: 'json', amount: 'number' },
    required: ['id', 'studentId', 'amount'],
    pullRequired: ['id', 'studentId', 'amount'],
    selection:
      'paystackSubaccountCode, _deleted, deletedAt, id, updatedAt, school {id}, student {id}, invoice {id}, term {id}, session {id}, amount, paymentType, date, paymentMethod, receiptNumber, status, description, paystackReference, recordedBy, reversedAt, reversalReason, reconciledAt, reconciliationRef',
    admin: { place: 470, pull: 'Payment', push: 'Payment' },
  },
  {
    name: 'invoices',
    type: 'Invoice',
    label: 'Bills',
    sealedFor: ['admin'],
    fields: { items: 'json', createdBy: 'json', totalAmount: 'number' },
    required: ['id', 'studentId', 'totalAmount'],
    pullRequired: ['id', 'studentId', 'totalAmount'],
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, term {id}, session {id}, items {description, amount}, totalAmount, dueDate, createdBy',
    admin: { place: 480, pull: 'Invoice', push: 'Invoice' },
  },
  {
    name: 'expenses',
    type: 'Expense',
    sealedFor: ['admin'],
    fields: { recordedBy: 'json', amount: 'number' },
    required: ['id', 'amount'],
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, category, amount, date, description, payee, term {id}, session {id}, recordedBy',
    admin: { place: 490, pull: 'Expense', push: 'Expense' },
  },
  {
    name: 'facilities',
    type: 'Facility',
    fields: {
      facilityAvailability: 'json',
      images: 'json',
      features: 'json',
      fixedBookings: 'json',
      bookingIds: 'json',
      lessonWindows: 'json',
      group: { kind: 'text', column: 'group_name' },
    },
    selection:
      'group, school {id}, _deleted, deletedAt, facilityAvailability {day, availablePeriods}, lessonRestricted, lessonWindows {day, start, end}, fixedBookings {scheduledBy, day, event, note, period, class {id, class {id, name, classNum}}, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt',
    listSelection:
      '_deleted, deletedAt, facilityAvailability {day, availablePeriods}, fixedBookings {scheduledBy, day, event, note, period, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt',
    admin: { place: 220, pull: 'Facility', push: 'Facility', list: ['GET_FACILITIES', 'facilities'] },
  },
  {
    name: 'equipment',
    type: 'Equipment',
    fields: { unitIds: 'json', images: 'json' },
    selection:
      '_deleted, deletedAt, createdAt, description, id, school {id}, images, isGrouped, name, quantity, type, updatedAt',
    admin: { place: 200, pull: 'Equipment', push: 'Equipment' },
  },
  {
    name: 'scholarships',
    type: 'Scholarship',
    sealedFor: ['admin'],
    fields: { recipients: 'json', conditions: 'json', awardedBy: 'json' },
    required: ['id', 'studentId'],
    pullRequired: ['id', 'studentId'],
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, name, description, type, amount, eligibilityCriteria, sponsor, awardedDate, expirationDate, awardedBy, status, revokedAt, revokedReason',
    admin: { place: 520, pull: 'Scholarship', push: 'Scholarship' },
  },
  {
    name: 'equipment_assignments',
    type: 'EquipmentAssignment',
    label: 'Equipment loans',
    fields: { assignedTo: 'json' },
    selection: '_deleted, deletedAt, id, updatedAt, equipmentId {id}, assignedTo, quantity, dateAssigned, notes',
    admin: { place: 500, pull: 'EquipmentAssignment', push: 'EquipmentAssignment' },
  },
  {
    name: 'equipment_units',
    type: 'EquipmentUnit',
    fields: { maintenanceLogIds: 'json' },
    pullRequired: ['id', 'parentId'],
    selection:
      '_deleted, deletedAt, assignedTo, condition, createdAt, id, image, isAvailable, label, lastUsed, location, manufacturer, model, parent {id}, purchaseDate, purchasePrice, school {id}, serialNumber, status, updatedAt, warrantyExpiry',
    listSelection:
      'id, label, condition, status, isAvailable, location, assignedTo, serialNumber, manufacturer, model, purchaseDate, purchasePrice, warrantyExpiry, lastUsed, parent {id, name}, school {id}, maintenanceLogs {id, issue, status, dateReported, resolutionNote}, createdAt, updatedAt, _deleted, deletedAt',
    admin: {
      place: 210,
      pull: 'EquipmentUnit',
      push: 'EquipmentUnit',
      list: ['GET_EQUIPMENT_UNITS', 'equipmentUnits'],
    },
  },
  {
    name: 'maintenance_logs',
    type: 'MaintenanceLog',
    fields: { reportedBy: 'json', ref: 'json' },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, ref, reportedBy, issue, status, dateReported, resolutionNote',
    admin: { place: 550, pull: 'MaintenanceLog', push: 'MaintenanceLog' },
  },
];
