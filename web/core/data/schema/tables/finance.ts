import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Payments made for students (fees), online or recorded by staff. */
export const CREATE_PAYMENTS = `
CREATE TABLE IF NOT EXISTS payments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT NOT NULL,
  session_id TEXT,
  term_id TEXT,
  amount REAL NOT NULL,
  balance REAL DEFAULT 0,
  payment_type TEXT DEFAULT 'TUITION',
  payment_method TEXT DEFAULT 'ONLINE',
  receipt_number TEXT UNIQUE,
  status TEXT DEFAULT 'SUCCESSFUL',
  description TEXT,
  date TEXT,
  fee_breakdown TEXT,
  recorded_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_pay_school ON payments (school_id);
CREATE INDEX IF NOT EXISTS idx_pay_student ON payments (student_id);
CREATE INDEX IF NOT EXISTS idx_pay_session ON payments (session_id);
CREATE INDEX IF NOT EXISTS idx_pay_status ON payments (status);
`;

export const PAYMENTS_STEP_92 = `
ALTER TABLE payments ADD COLUMN invoice_id TEXT;
ALTER TABLE payments ADD COLUMN paystack_reference TEXT;
ALTER TABLE payments ADD COLUMN paystack_subaccount_code TEXT;
CREATE INDEX IF NOT EXISTS idx_pay_invoice ON payments (invoice_id);
CREATE INDEX IF NOT EXISTS idx_pay_term ON payments (term_id);
`;

export const PAYMENTS_STEP_120 = `
ALTER TABLE payments ADD COLUMN reversed_at TEXT;
ALTER TABLE payments ADD COLUMN reversal_reason TEXT;
ALTER TABLE payments ADD COLUMN reconciled_at TEXT;
ALTER TABLE payments ADD COLUMN reconciliation_ref TEXT;
`;

/** Invoices issued to students; paid amount, balance and status are computed by `invoices_with_details`. */
export const CREATE_INVOICES = `
CREATE TABLE IF NOT EXISTS invoices (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT NOT NULL,
  session_id TEXT,
  term_id TEXT,
  items TEXT,
  total_amount REAL NOT NULL,
  due_date TEXT,
  created_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_inv_school ON invoices (school_id);
CREATE INDEX IF NOT EXISTS idx_inv_student ON invoices (student_id);
CREATE INDEX IF NOT EXISTS idx_inv_term ON invoices (term_id);
`;

/** School expenses. */
export const CREATE_EXPENSES = `
CREATE TABLE IF NOT EXISTS expenses (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  category TEXT DEFAULT 'OTHER',
  amount REAL NOT NULL,
  date TEXT,
  description TEXT,
  payee TEXT,
  session_id TEXT,
  term_id TEXT,
  recorded_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_exp_school ON expenses (school_id);
CREATE INDEX IF NOT EXISTS idx_exp_category ON expenses (category);
`;

/** Scholarships awarded to students. */
export const CREATE_SCHOLARSHIPS = `
CREATE TABLE IF NOT EXISTS scholarships (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT NOT NULL,
  name TEXT NOT NULL,
  description TEXT,
  amount REAL NOT NULL,
  eligibility_criteria TEXT,
  sponsor TEXT,
  awarded_date TEXT,
  expiration_date TEXT,
  recipients TEXT,
  conditions TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_scholarships_school ON scholarships (school_id);
CREATE INDEX IF NOT EXISTS idx_scholarships_student ON scholarships (student_id);
`;

export const SCHOLARSHIPS_STEP_95 = `
ALTER TABLE scholarships ADD COLUMN type TEXT NOT NULL DEFAULT 'FULL';
ALTER TABLE scholarships ADD COLUMN status TEXT NOT NULL DEFAULT 'ACTIVE';
ALTER TABLE scholarships ADD COLUMN awarded_by TEXT;
ALTER TABLE scholarships ADD COLUMN revoked_at TEXT;
ALTER TABLE scholarships ADD COLUMN revoked_reason TEXT;
`;

/** Facilities (rooms, halls, laboratories and the like) with availability and bookings. */
export const CREATE_FACILITIES = `
CREATE TABLE IF NOT EXISTS facilities (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  description TEXT,
  type TEXT,
  category TEXT,
  capacity INTEGER,
  location TEXT,
  is_available INTEGER DEFAULT 1,
  status TEXT DEFAULT 'AVAILABLE',
  shared INTEGER DEFAULT 0,
  group_name TEXT,
  facility_availability TEXT,
  images TEXT,
  features TEXT,
  fixed_bookings TEXT,
  booking_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_facilities_school_name ON facilities (school_id, name);
CREATE INDEX IF NOT EXISTS idx_facilities_school ON facilities (school_id);
`;

export const FACILITIES_STEP_124 = `
ALTER TABLE facilities ADD COLUMN lesson_restricted INTEGER;
ALTER TABLE facilities ADD COLUMN lesson_windows TEXT;
`;

/** Equipment items; grouped equipment has units. */
export const CREATE_EQUIPMENT = `
CREATE TABLE IF NOT EXISTS equipment (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  description TEXT,
  type TEXT,
  is_grouped INTEGER DEFAULT 0,
  quantity INTEGER DEFAULT 1,
  unit_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_equipment_school ON equipment (school_id);
`;

export const EQUIPMENT_STEP_107 = `
ALTER TABLE equipment ADD COLUMN images TEXT;
`;

/** Units of grouped equipment. */
export const CREATE_EQUIPMENT_UNITS = `
CREATE TABLE IF NOT EXISTS equipment_units (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  parent_id TEXT NOT NULL,
  label TEXT,
  condition TEXT DEFAULT 'GOOD',
  status TEXT DEFAULT 'AVAILABLE',
  is_available INTEGER DEFAULT 1,
  serial_number TEXT,
  manufacturer TEXT,
  model TEXT,
  location TEXT,
  image TEXT,
  purchase_date TEXT,
  purchase_price REAL,
  warranty_expiry TEXT,
  last_used TEXT,
  assigned_to TEXT,
  maintenance_log_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_eu_parent ON equipment_units (parent_id);
CREATE INDEX IF NOT EXISTS idx_eu_school ON equipment_units (school_id);
`;

/** Assignments of equipment to people or class sections. */
export const CREATE_EQUIPMENT_ASSIGNMENTS = `
CREATE TABLE IF NOT EXISTS equipment_assignments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  equipment_id TEXT NOT NULL,
  assigned_to_model TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  date_assigned TEXT,
  notes TEXT,
  assigned_to TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_eqa_equipment ON equipment_assignments (equipment_id);
CREATE INDEX IF NOT EXISTS idx_eqa_school ON equipment_assignments (school_id);
`;

/** School assets. */
export const CREATE_ASSETS = `
CREATE TABLE IF NOT EXISTS assets (
  id TEXT PRIMARY KEY,
  type TEXT NOT NULL,
  school_id TEXT,
  name TEXT NOT NULL,
  description TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_assets_school ON assets (school_id);
CREATE INDEX IF NOT EXISTS idx_assets_type ON assets (type);
`;

/** Categories of assets. */
export const CREATE_ASSET_CATEGORIES = `
CREATE TABLE IF NOT EXISTS asset_categories (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  description TEXT,
  group_name TEXT,
  type TEXT NOT NULL,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_asset_cat_school ON asset_categories (school_id);
`;

/** Maintenance issues reported for facilities, equipment units, vehicles and rooms. */
export const CREATE_MAINTENANCE_LOGS = `
CREATE TABLE IF NOT EXISTS maintenance_logs (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  item_type TEXT NOT NULL,
  item_type_ref TEXT NOT NULL,
  item_id TEXT NOT NULL,
  issue TEXT NOT NULL,
  status TEXT DEFAULT 'PENDING',
  date_reported TEXT,
  resolution_note TEXT,
  reported_by TEXT,
  ref TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ml_item ON maintenance_logs (item_id);
CREATE INDEX IF NOT EXISTS idx_ml_status ON maintenance_logs (status);
CREATE INDEX IF NOT EXISTS idx_ml_school ON maintenance_logs (school_id);
`;
