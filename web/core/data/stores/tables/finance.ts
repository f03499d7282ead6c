/** Stores of the finance and assets tables: payments, bills, expenses, scholarships, facilities and equipment. */
import type { StoreDefinition } from '../storeDefinition';

export const FINANCE_STORES: readonly StoreDefinition[] = [
  { name: 'assets' },
  { name: 'asset_categories' },
  {
    name: 'payments',
    encrypted: ['admin'],
    sensitive: ['fee_breakdown'],
    json: ['fee_breakdown', 'recorded_by'],
    required: ['id', 'studentId', 'amount'],
    numeric: ['amount'],
    pullRequired: ['id', 'studentId', 'amount'],
    sync: { admin: {} },
  },
  {
    name: 'invoices',
    encrypted: ['admin'],
    json: ['items', 'created_by'],
    required: ['id', 'studentId', 'totalAmount'],
    numeric: ['totalAmount'],
    pullRequired: ['id', 'studentId', 'totalAmount'],
    label: 'Bills',
    sync: { admin: {} },
  },
  {
    name: 'expenses',
    encrypted: ['admin'],
    json: ['recorded_by'],
    required: ['id', 'amount'],
    numeric: ['amount'],
    sync: { admin: {} },
  },
  {
    name: 'facilities',
    json: ['facility_availability', 'images', 'features', 'fixed_bookings', 'booking_ids', 'lesson_windows'],
    columns: { group: 'group_name' },
    sync: { admin: { list: ['GET_FACILITIES', 'facilities'] } },
  },
  { name: 'equipment', json: ['unit_ids', 'images'], sync: { admin: {} } },
  {
    name: 'scholarships',
    encrypted: ['admin'],
    json: ['recipients', 'conditions', 'awarded_by'],
    required: ['id', 'studentId'],
    pullRequired: ['id', 'studentId'],
    sync: { admin: {} },
  },
  { name: 'equipment_assignments', json: ['assigned_to'], label: 'Equipment loans', sync: { admin: {} } },
  {
    name: 'equipment_units',
    json: ['maintenance_log_ids'],
    pullRequired: ['id', 'parentId'],
    sync: { admin: { list: ['GET_EQUIPMENT_UNITS', 'equipmentUnits'] } },
  },
  { name: 'maintenance_logs', json: ['reported_by', 'ref'], sync: { admin: {} } },
];
